/*
 * Builds a legal page as text objects inside a scroll view and stacks them from the top down.
 * ShowPage loads the page and calls Fill, which creates and measures the blocks and lets Layout
 * place them. LateUpdate then compares the drawn heights with the measured ones and lays out again
 * where a text came out taller. The vectors texts, heights and styles run in parallel: index i
 * means the same block in all three.
 */
#include "game/privacy/PagePopup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/ui/Popup.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using Style = LegalPage::Block::Style;

constexpr float kPadding = 36.0f;
// The room left of an item's text, where its dot sits.
constexpr float kItemIndent = 44.0f;

struct Look {
    float size;
    bool bold;
    engine::Color color;
    float spaceBefore;
};

Look LookOf(Style style) {
    switch (style) {
        case Style::Heading: return {44.0f, true, Palette::Ink, 30.0f};
        case Style::Item: return {34.0f, false, Palette::Ink, 10.0f};
        case Style::Paragraph: break;
    }
    return {34.0f, false, Palette::Ink, 18.0f};
}

float Indent(Style style) { return style == Style::Item ? kItemIndent : 0.0f; }

}  // namespace

void PagePopup::ShowPage(LegalPage::Kind kind, Popup* from) {
    Fill(LegalPage::Load(kind, engine::Localization::Language()));
    if (parts.scroll != nullptr) parts.scroll->SetScrollPosition(0.0f);
    if (parts.popup == nullptr) return;
    if (from != nullptr) parts.popup->Show(*from);
    else parts.popup->Show();
}

void PagePopup::Fill(const LegalPage::Page& page) {
    if (parts.title != nullptr) parts.title->SetText(page.title);
    if (parts.content == nullptr) return;
    // The old blocks go before new ones are made, as the popup is filled afresh at each show. A
    // Ref whose text is already gone is skipped.
    for (auto& ref : texts) {
        if (engine::Text* t = ref.Get()) engine::GameObject::Destroy(t->gameObject());
    }
    texts.clear();
    heights.clear();
    auto& holder = parts.content->gameObject();
    int n = 0;
    for (const LegalPage::Block& block : page.blocks) {
        const Look look = LookOf(block.style);
        // With a content width of 880 a paragraph gets 880 - 72 = 808 and an item 764.
        const float width = parts.width - 2.0f * kPadding - Indent(block.style);
        auto& go = Widgets::Placed("Block" + std::to_string(n++), &holder, {0.5f, 1.0f}, {0.0f, 0.0f}, {width, 10.0f});
        auto& text = Widgets::Label(go, block.text, look.size, look.bold, look.color);
        text.SetWrap(true);
        text.SetAlignment(engine::Text::HAlign::Left, engine::Text::VAlign::Top);
        if (block.style == Style::Item) {
            // The negative x puts the dot outside the text's left edge, in the middle of the
            // indent; y brings it near the centre of the first line.
            auto& dot = Widgets::Placed("Dot", &go, {0.0f, 1.0f}, {-kItemIndent * 0.5f, -look.size * 0.62f}, {12.0f, 12.0f});
            Widgets::RoundedImage(dot, Palette::Primary, 6.0f).SetRaycastTarget(false);
        }
        texts.emplace_back(&text);
        // Measured with the same size, weight and width as the label, or the stack would not fit
        // what is drawn.
        heights.push_back(engine::Text::Measure(block.text, look.size, look.bold, width).y);
    }
    // Must be complete before Layout, which reads styles[i] for every live text.
    styles.clear();
    for (const LegalPage::Block& block : page.blocks) styles.push_back(block.style);
    Layout();
}

void PagePopup::Layout() {
    float y = kPadding;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        engine::Text* text = texts[i].Get();
        if (text == nullptr) continue;
        const Style style = styles[i];
        if (i > 0) y += LookOf(style).spaceBefore;
        auto* rect = text->gameObject().GetComponent<engine::RectTransform>();
        const float width = parts.width - 2.0f * kPadding - Indent(style);
        rect->SetSizeDelta({width, heights[i]});
        // y runs downwards from the top edge while the position is the block's centre, hence the
        // half height. An item's centre moves right by 22, half its indent, so its right edge
        // lines up with the paragraphs'.
        rect->SetAnchoredPosition({Indent(style) * 0.5f, -y - heights[i] * 0.5f});
        y += heights[i];
    }
    if (parts.content != nullptr) {
        parts.content->SetSizeDelta({parts.content->SizeDelta().x, y + kPadding});
        // Hands the scroll view its own position back after the height changed, so a new layout
        // does not send the reader to the top.
        if (parts.scroll != nullptr) parts.scroll->SetScrollPosition(parts.scroll->ScrollPosition());
    }
}

void PagePopup::LateUpdate() {
    bool changed = false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const engine::Text* text = texts[i].Get();
        if (text == nullptr) continue;
        const float drawn = text->RenderedSize().y;
        // A smaller scale can wrap a line more than the measure at scale 1 did.
        if (drawn > heights[i] + 0.5f) {
            // Rounding up lets this settle: 120.3 drawn is stored as 121, and the same size next
            // frame no longer passes the test. Heights only grow here; Fill starts them over.
            heights[i] = std::ceil(drawn);
            changed = true;
        }
    }
    if (changed) Layout();
}

// Arrow and page keys belong to the page only while it is shown; OnHide gives them back.
void PagePopup::OnShow() {
    if (parts.scroll != nullptr) parts.scroll->SetKeyboardScrolling(true);
}

void PagePopup::OnHide() {
    if (parts.scroll != nullptr) parts.scroll->SetKeyboardScrolling(false);
}

}  // namespace game
