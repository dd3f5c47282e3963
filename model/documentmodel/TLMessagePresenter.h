#pragma once
// One-time messages about opened documents.

#include <memory>

class TLDocument;

class TLMessagePresenter {
public:
    // Documents written before format 1.1.0 treated transparent mask pixels as black; they are
    // white now. The first such document with a layer mask says so, once per installation.
    static void showMaskConversionWarningForDocument(const std::shared_ptr<TLDocument>& document);
};
