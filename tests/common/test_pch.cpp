// Anchor of the Qt tests' precompiled header (test_pch.h).
