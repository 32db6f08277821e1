// expandpaired.cpp: the program's plane expander against the plain reference
// expander (refexpand.cpp), paired. Each repetition runs every row (format x
// plane style) in turn, and in each row both expanders over the same planes,
// one right after the other (the order swapped every other repetition), so
// that a ratio is taken between timings that met the same state of a shared
// machine. Prints, per row, the median time per plane of each and the ratio
// program / reference per repetition: median, middle half and the 10th to
// 90th percentile. Run it pinned to one CPU (taskset -c N).
//
// A row has many different planes, each expanded once per timing, as a run
// expands each plane once: the processor's branch predictor learns the
// tokens of a few planes decoded again and again (16 planes, 8 passes), and
// then the expander that ran second in a repetition took up to twice as
// long, so that the ratios fell in two groups (0.4-0.5 and 0.8-0.95 on
// Carmack walls) and their median said little.
//
//   planscan_expandpaired [REPETITIONS [PASSES]]
// PASSES (1) is how many times a timing goes over the row's planes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "benchdata.h"
#include "refexpand.h"

namespace {

using Expander = int (*)(const uint8_t*, size_t, DataFormat, uint16_t, uint16_t*);

struct Row {
    BenchStyle style;
    DataFormat format;
    std::vector<Bytes> blocks;
    std::vector<double> programTimes;    // nanoseconds per plane, one per repetition
    std::vector<double> referenceTimes;  // the same
};

constexpr int planesPerRow = 128;  // too many tokens for the branch predictor to learn

uint16_t plane[planeCells];
unsigned long checksum = 0;  // keeps the expansions from being optimised away

double nowNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Nanoseconds per plane of one expander over passes of the row's planes.
double timePlanes(const Row& row, Expander expand, int passes) {
    double start = nowNanoseconds();
    for (int pass = 0; pass < passes; pass++)
        for (const Bytes& block : row.blocks) {
            checksum += unsigned(expand(block.data(), block.size(), row.format, benchTag, plane));
            checksum += plane[checksum % planeCells];
        }
    return (nowNanoseconds() - start) / (double(passes) * double(row.blocks.size()));
}

// One repetition of the row: both expanders, one right after the other, the
// reference first when referenceFirst.
void timeRow(Row& row, int passes, bool referenceFirst) {
    double program;
    double reference;
    if (referenceFirst) {
        reference = timePlanes(row, referenceExpandPlane, passes);
        program = timePlanes(row, expandPlaneBlock, passes);
    } else {
        program = timePlanes(row, expandPlaneBlock, passes);
        reference = timePlanes(row, referenceExpandPlane, passes);
    }
    row.programTimes.push_back(program);
    row.referenceTimes.push_back(reference);
}

double quantile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * double(values.size() - 1) + 0.5)];
}

// Both expanders give the same cells on every plane of the row.
bool agree(const Row& row) {
    static uint16_t other[planeCells];
    for (const Bytes& block : row.blocks) {
        int a = expandPlaneBlock(block.data(), block.size(), row.format, benchTag, plane);
        int b = referenceExpandPlane(block.data(), block.size(), row.format, benchTag, other);
        if (a != 0 || b != 0 || !std::equal(plane, plane + planeCells, other))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::atoi(argv[1]) : 300;
    const int passes = argc > 2 ? std::atoi(argv[2]) : 1;
    if (repetitions < 1 || passes < 1) {
        std::fprintf(stderr, "usage: planscan_expandpaired [REPETITIONS [PASSES]]\n");
        return 2;
    }
    std::vector<Row> rows;
    for (DataFormat format : {RlewOnly, CarmackRlew})
        for (BenchStyle style : {BenchStyle::Walls, BenchStyle::SparseObjects, BenchStyle::Noise})
            rows.push_back(Row{style, format, encodedPlanes(style, format, planesPerRow), {}, {}});
    for (const Row& row : rows)
        if (!agree(row)) {
            std::fprintf(stderr, "%s %s: the expanders disagree\n", formatName(row.format),
                         styleName(row.style));
            return 1;
        }
    constexpr int warmups = 10;
    for (int repetition = 0; repetition < warmups + repetitions; repetition++)
        for (Row& row : rows)
            timeRow(row, passes, repetition % 2 == 1);
    for (Row& row : rows) {
        row.programTimes.erase(row.programTimes.begin(), row.programTimes.begin() + warmups);
        row.referenceTimes.erase(row.referenceTimes.begin(), row.referenceTimes.begin() + warmups);
    }
    std::printf("%d repetitions of %d x %d planes per row; program / reference per repetition\n",
                repetitions, passes, planesPerRow);
    std::printf("  %-16s %9s %9s %6s %15s %15s\n", "row", "program", "reference", "ratio",
                "middle half", "10th-90th");
    for (const Row& row : rows) {
        std::vector<double> ratios;
        for (size_t i = 0; i < row.programTimes.size(); i++)
            ratios.push_back(row.programTimes[i] / row.referenceTimes[i]);
        std::string name = std::string(formatName(row.format)) + "/" + styleName(row.style);
        std::printf("  %-16s %6.0f ns %6.0f ns %6.3f %7.3f-%-7.3f %7.3f-%-7.3f\n", name.c_str(),
                    quantile(row.programTimes, 0.5), quantile(row.referenceTimes, 0.5),
                    quantile(ratios, 0.5), quantile(ratios, 0.25), quantile(ratios, 0.75),
                    quantile(ratios, 0.1), quantile(ratios, 0.9));
    }
    return checksum == 1 ? 3 : 0;  // never 1 in practice; the sum must be used
}
