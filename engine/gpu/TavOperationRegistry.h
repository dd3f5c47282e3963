#pragma once
// Operation classes by name. Each class registers itself at static-initialisation time of its
// own source file:
//
//   const bool registered = TavOperationRegistry::registerOperation<TavBlurOperation>("TavBlurOperation");
//
// and code that only knows the name makes an instance with createOperationWithName().

#include "engine/gpu/TavOperation2.h"

#include <QString>

#include <map>
#include <memory>

class TavOperationRegistry {
public:
    // False, and the earlier entry kept, when the name is taken already.
    static bool registerOperationWithNameFactory(const QString& name, TavOperation2::Factory factory);
    template <class T>
    static bool registerOperation(const QString& name)
    {
        return registerOperationWithNameFactory(name, &TavOperation2::createAsBase<T>);
    }

    // A new, initialised operation of the named class; nullptr for a name nobody registered.
    static std::shared_ptr<TavOperation2> createOperationWithName(const QString& name);
    // The same for an operation the engine itself needs (a lower floor reaching an operation of a
    // higher one): a program built without it is broken, so a missing name throws std::logic_error.
    static std::shared_ptr<TavOperation2> createRequiredOperationWithName(const QString& name);

private:
    static std::map<QString, TavOperation2::Factory>& factories();
};
