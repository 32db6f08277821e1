// Round trips through the project's own encoders and the program's expander:
// many generated planes, both storage formats, every kind of Carmack token.
// The encoders are pinned to the documented byte layout by a few exact
// blocks first, so that encoder and expander cannot agree on a shared mistake.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "gamedata.h"
#include "gamewriter.h"

namespace {

Bytes encodePlaneBlock(const std::vector<uint16_t>& cells, DataFormat format, uint16_t tag,
                       CarmackStats* stats = nullptr) {
    Bytes rlew = encodeRlewBlock(cells, tag);
    return format == RlewOnly ? rlew : encodeCarmackBlock(rlew, stats);
}

// The block expands without error to the cells (as many as a plane holds),
// and every cell after them is 0.
::testing::AssertionResult expandsTo(const Bytes& block, DataFormat format, uint16_t tag,
                                     const std::vector<uint16_t>& cells) {
    std::vector<uint16_t> plane(planeCells, 0x5A5A);
    if (expandPlaneBlock(block.data(), block.size(), format, tag, plane.data()) != 0) {
        return ::testing::AssertionFailure() << "the expander reports damaged data";
    }
    size_t kept = std::min<size_t>(cells.size(), planeCells);
    for (size_t i = 0; i < planeCells; ++i) {
        uint16_t expected = i < kept ? cells[i] : 0;
        if (plane[i] != expected) {
            return ::testing::AssertionFailure()
                   << "cell " << i << " is " << plane[i] << ", expected " << expected << " ("
                   << cells.size() << " cells encoded)";
        }
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- exact blocks

struct ExactCase {
    const char* what;
    Bytes rlewBlock;
    Bytes carmackBlock;
};

Bytes wordBytes(const std::vector<uint16_t>& words) {
    Bytes bytes;
    for (uint16_t word : words) {
        bytes.push_back(static_cast<uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<uint8_t>(word >> 8));
    }
    return bytes;
}

// 300 distinct plain words, then three of them again: too far back for a
// near copy.
Bytes farCopyRlewBlock() {
    std::vector<uint16_t> words = {606};
    for (uint16_t i = 0; i < 300; ++i)
        words.push_back(static_cast<uint16_t>(0x1000 + i));
    words.insert(words.end(), {0x1001, 0x1002, 0x1003});
    return wordBytes(words);
}

Bytes farCopyCarmackBlock() {
    Bytes bytes = wordBytes({608, 606});  // carmackLength: 304 words; rlewLength
    for (uint16_t i = 0; i < 300; ++i) {
        bytes.push_back(static_cast<uint8_t>(i & 0xFF));
        bytes.push_back(static_cast<uint8_t>(0x10 + (i >> 8)));
    }
    bytes.insert(bytes.end(), {0x03, 0xA8, 0x02, 0x00});  // words 2..4: 0x1001..0x1003
    return bytes;
}

TEST(CarmackEncoder, WritesTheDocumentedTokens) {
    const ExactCase cases[] = {
        {"literals then an overlapping near copy",
         {0x08, 0x00, 0x05, 0x00, 0x05, 0x00, 0x05, 0x00, 0x05, 0x00},
         {0x0A, 0x00, 0x08, 0x00, 0x05, 0x00, 0x03, 0xA7, 0x01}},
        {"escaped words of both tags, low byte 0 included",
         wordBytes({6, 0xA712, 0xA800, 0x12A7}),
         {0x08, 0x00, 0x06, 0x00, 0x00, 0xA7, 0x12, 0x00, 0xA8, 0x00, 0xA7, 0x12}},
        {"a far copy", farCopyRlewBlock(), farCopyCarmackBlock()},
        {"an empty plane", {0x00, 0x00}, {0x02, 0x00, 0x00, 0x00}},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encodeCarmackBlock(c.rlewBlock), c.carmackBlock);
    }
}

TEST(RlewEncoder, WritesRunsAndTheTagAsRuns) {
    const uint16_t tag = 0xABCD;
    // A run of 4, the tag alone, a run of 3 kept as words.
    std::vector<uint16_t> cells = {7, 7, 7, 7, tag, 9, 9, 9};
    EXPECT_EQ(encodeRlewBlock(cells, tag), wordBytes({16, tag, 4, 7, tag, 1, tag, 9, 9, 9}));
    EXPECT_EQ(encodeRlewBlock({}, tag), wordBytes({0}));
}

// ---------------------------------------------------------------- round trips

// Tags that collide with the data: 0 in sparse planes, and tags whose high
// byte needs a Carmack escape.
const uint16_t tags[] = {0xABCD, 0x0000, 0xA7A7, 0xA800, 0x006C, 0xFFFF};

// Edge sizes, then sizes past a plane's capacity, whose extra cells the
// expander must drop.
const size_t edgeSizes[] = {0,   1,   2,   3,    4,    5,    63,   64,  65,
                            255, 256, 257, 1000, 4095, 4096, 4097, 6000};

constexpr uint64_t randomSeeds = 64;

using RoundTripParam = std::tuple<PlaneStyle, DataFormat>;

class RoundTrip : public ::testing::TestWithParam<RoundTripParam> {};

TEST_P(RoundTrip, ExpanderGivesBackEveryEncodedPlane) {
    const PlaneStyle style = std::get<0>(GetParam());
    const DataFormat format = std::get<1>(GetParam());
    auto check = [&](size_t cellCount, uint64_t seed) {
        uint16_t tag = tags[seed % std::size(tags)];
        std::vector<uint16_t> cells = randomPlane(cellCount, style, seed, tag);
        SCOPED_TRACE("cells " + std::to_string(cellCount) + ", seed " + std::to_string(seed) +
                     ", tag " + std::to_string(tag));
        EXPECT_TRUE(expandsTo(encodePlaneBlock(cells, format, tag), format, tag, cells));
    };
    for (size_t size : edgeSizes)
        check(size, size);
    for (uint64_t seed = 100; seed < 100 + randomSeeds; ++seed) {
        FixtureRandom random(seed);
        check(random.below(planeCells + 1), seed);
    }
}

std::string roundTripName(const ::testing::TestParamInfo<RoundTripParam>& info) {
    static const char* const styleNames[] = {"Walls", "SparseObjects", "Noise", "Awkward"};
    auto [style, format] = info.param;
    return std::string(styleNames[static_cast<int>(style)]) +
           (format == RlewOnly ? "_RlewOnly" : "_CarmackRlew");
}

INSTANTIATE_TEST_SUITE_P(
    Styles, RoundTrip,
    ::testing::Combine(::testing::Values(PlaneStyle::Walls, PlaneStyle::SparseObjects,
                                         PlaneStyle::Noise, PlaneStyle::Awkward),
                       ::testing::Values(RlewOnly, CarmackRlew)),
    roundTripName);

// A degenerate encoder (literals only, or no far copies) would pass the
// round trips; this makes sure they exercised every token of the expander.
TEST(CarmackEncoder, RoundTripPlanesUseEveryKindOfToken) {
    CarmackStats awkward;
    CarmackStats walls;
    for (uint64_t seed = 0; seed < 8; ++seed) {
        uint16_t tag = tags[seed % std::size(tags)];
        std::vector<uint16_t> cells = randomPlane(planeCells, PlaneStyle::Awkward, seed, tag);
        EXPECT_TRUE(expandsTo(encodePlaneBlock(cells, CarmackRlew, tag, &awkward), CarmackRlew, tag,
                              cells));
        cells = randomPlane(planeCells, PlaneStyle::Walls, seed);
        EXPECT_TRUE(expandsTo(encodePlaneBlock(cells, CarmackRlew, 0xABCD, &walls), CarmackRlew,
                              0xABCD, cells));
    }
    EXPECT_GT(awkward.literalCount, 0);
    EXPECT_GT(awkward.escapedCount, 0);
    EXPECT_GT(awkward.nearCount, 0);
    EXPECT_GT(awkward.farCount, 0);
    EXPECT_GT(awkward.overlappingCount, 0);
    EXPECT_GT(awkward.farFromZeroCount, 0);
    // Map-like planes lean on copies: far ones from repeated rows.
    EXPECT_GT(walls.nearCount, 0);
    EXPECT_GT(walls.farCount, 0);
}

// ---------------------------------------------------------------- game files

// The laid-out files lead, through the header's offsets and each level's
// 38-byte header, back to the planes, name and size that went in.
TEST(GameFiles, OffsetsAndLevelHeadersLeadBackToEachLevel) {
    for (DataFormat format : {RlewOnly, CarmackRlew}) {
        SCOPED_TRACE(format == RlewOnly ? "RlewOnly" : "CarmackRlew");
        FixtureGame game;
        game.rlewTag = 0xA7A7;
        FixtureLevel first = filledLevel(64, 64, 1, 0, "SIXTEEN CHARS...");
        first.mapPlane = randomPlane(planeCells, PlaneStyle::Walls, 7);
        first.objectPlane = randomPlane(planeCells, PlaneStyle::SparseObjects, 8);
        FixtureLevel absent;
        absent.present = false;
        FixtureLevel small = filledLevel(3, 2, 0xA7A7, 0xA8A8, "SEVENTEEN CHARS..");
        // Level 11 of episode 1 is its first extra slot, entry 11; episode 3
        // starts at entry 30.
        std::vector<FixtureLevel> episode1 = {first, absent, small};
        episode1.resize(11, absent);
        episode1.push_back(small);
        game.episodes = {episode1, {}, {small}};

        GameFiles files = buildGameFiles(game, format == CarmackRlew);
        ASSERT_EQ(files.mapHead.size(), 2u + 90 * 4);
        EXPECT_EQ(readU16(files.mapHead.data()), 0xA7A7);
        for (size_t entry = 0; entry < 90; ++entry) {
            EXPECT_EQ(readU32(files.mapHead.data() + 2 + 4 * entry), files.offsets[entry]);
        }
        const size_t levelEntries[] = {0, 2, 11, 30};
        const FixtureLevel* levels[] = {&first, &small, &small, &small};
        for (size_t entry = 0; entry < 90; ++entry) {
            bool used = std::find(std::begin(levelEntries), std::end(levelEntries), entry) !=
                        std::end(levelEntries);
            EXPECT_EQ(files.offsets[entry] != 0, used) << "entry " << entry;
        }
        for (size_t i = 0; i < std::size(levelEntries); ++i) {
            const FixtureLevel& level = *levels[i];
            const uint8_t* header = files.mapData.data() + files.offsets[levelEntries[i]];
            ASSERT_LE(files.offsets[levelEntries[i]] + 38u, files.mapData.size());
            EXPECT_EQ(readU32(header + 8), 0u);
            EXPECT_EQ(readU16(header + 16), 0u);
            EXPECT_EQ(readU16(header + 18), level.width);
            EXPECT_EQ(readU16(header + 20), level.height);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(header + 22), 16),
                      level.name.substr(0, 16));
            for (int plane = 0; plane < 2; ++plane) {
                uint32_t start = readU32(header + 4 * plane);
                uint16_t length = readU16(header + 12 + 2 * plane);
                ASSERT_LE(start + size_t{length}, files.offsets[levelEntries[i]]);
                Bytes block(files.mapData.begin() + start, files.mapData.begin() + start + length);
                EXPECT_TRUE(expandsTo(block, format, game.rlewTag,
                                      plane == 0 ? level.mapPlane : level.objectPlane));
            }
        }
    }
}

}  // namespace
