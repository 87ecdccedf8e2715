// Link groups, copy demands and the link dialog's Set steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "channels/LinkRules.h"

namespace {

TEST(LinkRules, GroupsAndDemands) {
  EXPECT_EQ(links::ChannelsOf(3, 0x07), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(links::ChannelsOf(1, 0x03), (std::vector<int>{0, 1}));
  EXPECT_EQ(links::ChannelsOf(0, 0x3C), (std::vector<int>{}));  // input bits only
  EXPECT_EQ(links::ChannelsOf(7, 0x20), (std::vector<int>{7}));
  EXPECT_EQ(links::OwnBit(0), 1);
  EXPECT_EQ(links::OwnBit(7), 0x20);
  EXPECT_TRUE(links::SameKind(2, 7));
  EXPECT_FALSE(links::SameKind(1, 2));
  EXPECT_FALSE(links::SameKind(0, 8));
  // A designed FIR of 512 onto a group of two without FIR; a file FIR of
  // 1000 onto one without; a copy that frees taps.
  EXPECT_EQ(links::CopyDemand(512, 0, 2), 1024);
  EXPECT_EQ(links::CopyDemand(1000, 0, 1), 1000);
  EXPECT_EQ(links::CopyDemand(0, 2048, 2), -4096);
}

TEST(LinkRules, CopyFirRowCopiesTheCountOnly) {
  std::vector<float> src(2048, 1.0f), dst(2048, 7.0f);
  links::CopyFirRow(src.data(), 3, dst.data());
  EXPECT_EQ(dst[2], 1.0f);
  EXPECT_EQ(dst[3], 7.0f);
  links::CopyFirRow(src.data(), 5000, dst.data());  // never more than a row
  EXPECT_EQ(dst[2047], 1.0f);
}

TEST(LinkRules, GridTapTotalCountsTheMastersTaps) {
  const std::array<int, 8> taps{2048, 2048, 512, 512, 512, 512, 512, 512};
  links::Leaders l = links::AloneLeaders();
  EXPECT_EQ(links::GridTapTotal(l, taps), 7168);
  std::array<int, 8> more = taps;
  more[2] = 513;
  l[3] = 2;  // Out2 follows Out1 (513 taps)
  EXPECT_EQ(links::GridTapTotal(l, more), 7168 + 2);
}

// The joins of a grid and the taps its copies ask for together: the
// reproduction of a grid of exactly 7168 taps (Out2..Out5 take 512 each,
// Out6 gives one back), a member already in its group and a channel that
// heads itself again ask nothing.
TEST(LinkRules, GridCopyDemandSumsTheJoinsOnce) {
  const std::array<int, 8> taps{2048, 2048, 512, 0, 0, 0, 0, 513};
  const auto demand = [&taps](int c, int r) {
    return links::CopyDemand(taps[static_cast<std::size_t>(c)], taps[static_cast<std::size_t>(r)], 1);
  };
  std::array<std::uint16_t, 8> masks{1, 2, 1, 2, 4, 8, 16, 32};
  const auto stored = [&masks](int c) { return masks[static_cast<std::size_t>(c)]; };
  links::Leaders l = links::AloneLeaders();
  EXPECT_TRUE(links::GridJoins(l, stored).empty());
  EXPECT_EQ(links::GridCopyDemand(l, stored, demand), 0);
  for (int r = 3; r <= 7; ++r) l[static_cast<std::size_t>(r)] = 2;
  l[1] = 0;
  EXPECT_EQ(links::GridJoins(l, stored),
            (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}));
  EXPECT_EQ(links::GridCopyDemand(l, stored, demand), 4 * 512 - 1);
  // Out2 already in Out1's group; Out4 stored as a member (mask 0) now
  // heads itself again.
  masks[2] = 0x03;
  masks[5] = 0;
  l[5] = 5;
  EXPECT_EQ(links::GridJoins(l, stored), (std::vector<std::pair<int, int>>{{0, 1}, {2, 4}, {2, 6}, {2, 7}}));
  EXPECT_EQ(links::GridCopyDemand(l, stored, demand), 2 * 512 - 1);
}

// A recording window for the Set steps.
struct Recorder {
  std::array<std::uint16_t, 8> masks{1, 2, 1, 2, 4, 8, 16, 32};
  std::vector<int> refuse;  // members whose copy is refused
  std::vector<std::string> log;
  links::GridHost host() {
    links::GridHost h;
    h.storedMask = [this](int c) { return masks[static_cast<std::size_t>(c)]; };
    h.setCaption = [this](int c, int r) { log.push_back("caption " + std::to_string(c) + "," + std::to_string(r)); };
    h.copySettings = [this](int c, int r) {
      log.push_back("copy " + std::to_string(c) + "," + std::to_string(r));
      return std::find(refuse.begin(), refuse.end(), r) == refuse.end();
    };
    h.setLink = [this](int c, std::uint16_t m) {
      log.push_back("link " + std::to_string(c) + "=" + std::to_string(m));
      masks[static_cast<std::size_t>(c)] = m;
    };
    return h;
  }
};

TEST(LinkRules, ApplyGridStepsInOrder) {
  Recorder rec;
  links::Leaders l = links::AloneLeaders();
  EXPECT_FALSE(links::ApplyGrid(l, rec.host()));  // nothing changed: nothing done
  EXPECT_TRUE(rec.log.empty());

  // InB follows InA; Out2 and Out3 follow Out1; Out5 follows Out4.
  l[1] = 0;
  l[3] = 2;
  l[4] = 2;
  l[6] = 5;
  EXPECT_TRUE(links::ApplyGrid(l, rec.host()));
  EXPECT_EQ(rec.log, (std::vector<std::string>{
                         "copy 0,1", "link 0=3", "link 1=0",                          //
                         "caption 2,3", "copy 2,3", "caption 2,4", "copy 2,4", "link 2=7",  //
                         "link 3=0", "link 4=0",                                      //
                         "caption 5,6", "copy 5,6", "link 5=24", "link 6=0"}));
  // Applying the same grid again changes nothing.
  rec.log.clear();
  EXPECT_FALSE(links::ApplyGrid(l, rec.host()));
  EXPECT_TRUE(rec.log.empty());
}

TEST(LinkRules, ARefusedMemberStaysAlone) {
  Recorder rec;
  rec.refuse = {4};
  links::Leaders l = links::AloneLeaders();
  l[3] = 2;
  l[4] = 2;
  EXPECT_TRUE(links::ApplyGrid(l, rec.host()));
  EXPECT_EQ(l[4], 4);  // back at the head of its own group
  EXPECT_EQ(rec.masks[2], 0x03);
  EXPECT_EQ(rec.masks[3], 0);
  EXPECT_EQ(rec.masks[4], 0x04);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"caption 2,3", "copy 2,3", "caption 2,4", "copy 2,4",
                                               "caption 4,4", "link 2=3", "link 3=0"}));
  // A refused member that led a group of its own before: Out3 (with Out4)
  // refused into Out1's group keeps heading a group, now alone, and Out4
  // (sent back to its own head by the dialog) stands alone too.
  Recorder r2;
  r2.masks = {1, 2, 1, 2, 0x0C, 0, 16, 32};
  r2.refuse = {4};
  links::Leaders l2 = links::AloneLeaders();
  l2[4] = 2;
  links::ApplyGrid(l2, r2.host());
  EXPECT_EQ(r2.masks[2], 0x01);
  EXPECT_EQ(r2.masks[4], 0x04);
  EXPECT_EQ(r2.masks[5], 0x08);
}

}  // namespace
