#pragma once
// Waiting on a condition in gtest-based Qt tests. Qt's QTRY_* macros report to
// QTest's own result log, which a gtest run never reads, so a failed QTRY_*
// check would pass silently; these fail the gtest instead.
#include <QTest>
#include <gtest/gtest.h>

#define DSP_WAIT_FOR(cond, ms) \
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, (ms))) << "timed out waiting for: " #cond
