/*
 * Gives the test containers their content: brushes made up for a foreign file, and a saved default
 * group of two colours.
 */
#include "tests/engine/presets/PresetTestContainers.h"

#include "engine/presets/TavPresetGroup.h"
#include "util/TavStringAdditions.h"

void TestLibrary::importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion)
{
    // Compared in lower case, so "TAVLORA_BRUSHES" also counts as the own format.
    if (replace::pathExtension(url).toLower() == fileExtension()) {
        importTavloraFileWithURLAppendCompletion(url, append, std::move(completion));
        return;
    }
    std::optional<TavError> error = prepareToImportWithURLAppend(url, append);
    // After a failed preparation neither the items nor the finishing step follow; the error goes
    // straight to the completion.
    if (!error) {
        for (int i = 0; i < foreignItemCount; ++i) {
            auto brush = TavPresetItem::create<TestBrush>();
            brush->setNameQuiet(QStringLiteral("Imported %1").arg(i + 1));
            currentGroup()->addItem(brush);
        }
        error = finishImportWithAppend(append);
    }
    // Runs before this method returns, with an empty error on success.
    if (completion) completion(error);
}

void TestOptionList::createDefaultGroupAtURL(const QString& url)
{
    const auto group = TavPresetGroup::createEmptyWithURLWithItemClass(url, itemClass());
    for (const char* name : {"First", "Second"}) {
        auto item = TavPresetItem::create<TestColor>();
        item->setNameQuiet(QString::fromLatin1(name));
        group->addItemQuiet(item);
    }
    group->saveJSON();
}
