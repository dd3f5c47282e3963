// Every fuzz target over its seeds and its saved findings, so that what a fuzzer once found stays
// fixed. A target that fails an oracle stops the program with the oracle's message.

#include "tests/fuzz/FuzzTargets.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {};

QStringList findingsOf(const FuzzTarget& target)
{
    const QDir folder(QStringLiteral(TAVLORA_FUZZ_FINDINGS_DIR "/") + QLatin1String(target.name));
    QStringList files;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) files.append(folder.filePath(name));
    return files;
}

TEST_P(FuzzReplay, SeedsAndFindingsPassTheOracles)
{
    const FuzzTarget& target = GetParam();
    const QList<QByteArray> seeds = target.seeds();
    EXPECT_FALSE(seeds.isEmpty()) << "a target has seeds";
    for (const QByteArray& seed : seeds) {
        SCOPED_TRACE(::testing::Message() << "seed of " << seed.size() << " bytes");
        EXPECT_FALSE(seed.isEmpty());
        target.run(seed);
    }
    for (const QString& finding : findingsOf(target)) {
        SCOPED_TRACE(finding.toStdString());
        target.run(fuzz::fileBytes(finding));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzz::targets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
