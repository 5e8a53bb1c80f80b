// Texts and numbers are formatted from worker threads too (analytics, saves):
// lookups while the language changes must stay consistent.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "LocaleFixture.h"

using engine::Localization;

class LocalizationThreads : public LocaleTest {};

TEST_F(LocalizationThreads, LookupsWhileTheLanguageChanges) {
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const std::string text = Localization::Text("menu.play");
                const std::string number = Localization::FormatN0(1234);
                if ((text != "Play" && text != "Spielen") || (number != "1,234" && number != "1.234")) ++bad;
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        Localization::SetLanguage(i % 2 == 0 ? "de" : "en");
        if (i % 50 == 0) Localization::Reset();
    }
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(bad, 0);
}
