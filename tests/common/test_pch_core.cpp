// Anchor of the precompiled header of the tests without a QApplication (test_pch_core.h).
