// gtest_main provides main(); shared fixtures live beside this file.
