// The rich text older documents stored their text layers in, read as the text layer reads it.

#include "engine/text/TavRTFReader.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

QList<QByteArray> richTextSeeds()
{
    return {QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fnil Missing Sans;}"
                       "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                       "\\pard\\qc\\sl360\\slmult1\\f0\\fs48\\cf1 Hello \\b bold\\b0 \\i italic\\i0 \\ul under\\ulnone \\strike s\\strike0"
                       "\\super 2\\nosupersub \\expnd20\\expndtw100 wide\\line \\f1\\cf2 \\u8364? \\'e9\\par}")};
}

}  // namespace

TAV_FUZZ_TARGET(richtext, &richTextSeeds) { TavRTFReader::read(QString::fromUtf8(input.data(), input.size())); }
