#pragma once

// A registry that owns its entries, keeps them at stable addresses, and holds a
// few fixed entries at the front that belong to the program, not the project.
// Every entry has the name that the selectors show and the files store.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

template <typename T> class TOwningRegistry {
public:
    // AMakeFixed builds the fixed entries, in order, whenever the registry is reset.
    TOwningRegistry(uint16_t AMaxCount, std::function<void(TOwningRegistry&)> AMakeFixed)
        : FMaxCount(AMaxCount), FMakeFixed(std::move(AMakeFixed)) {
        Reset();
    }

    uint16_t Count() const { return uint16_t(FEntries.size()); }
    T& operator[](std::size_t AIndex) { return *FEntries.at(AIndex); }
    const T& operator[](std::size_t AIndex) const { return *FEntries.at(AIndex); }

    // Appends an entry and answers its index; refuses to grow past the limit.
    uint16_t Add(std::unique_ptr<T> AEntry, const QString& AName = {}) {
        if (FEntries.size() >= FMaxCount)
            throw std::length_error("registry is full");
        FEntries.push_back(std::move(AEntry));
        FNames << AName;
        return uint16_t(FEntries.size() - 1);
    }
    void Delete(std::size_t AIndex) {
        if (AIndex < FFixedCount || AIndex >= FEntries.size())
            throw std::out_of_range("registry entry cannot be deleted");
        FEntries.erase(FEntries.begin() + std::ptrdiff_t(AIndex));
        FNames.removeAt(qsizetype(AIndex));
    }
    // Takes entry AIndex out with its name; the later entries move down one place.
    std::unique_ptr<T> Take(std::size_t AIndex, QString& AName) {
        if (AIndex < FFixedCount || AIndex >= FEntries.size())
            throw std::out_of_range("registry entry cannot be taken");
        std::unique_ptr<T> Entry = std::move(FEntries[AIndex]);
        AName = FNames.at(qsizetype(AIndex));
        Delete(AIndex);
        return Entry;
    }
    // Puts an entry back at AIndex; the entries from there move up one place.
    void Insert(std::size_t AIndex, std::unique_ptr<T> AEntry, const QString& AName) {
        if (AIndex < FFixedCount || AIndex > FEntries.size() || FEntries.size() >= FMaxCount)
            throw std::out_of_range("registry entry cannot be inserted");
        FEntries.insert(FEntries.begin() + std::ptrdiff_t(AIndex), std::move(AEntry));
        FNames.insert(qsizetype(AIndex), AName);
    }
    // Frees the project's entries, keeping the fixed ones.
    void FreeProjectEntries() {
        FEntries.resize(FFixedCount);
        FNames.resize(qsizetype(FFixedCount));
    }

    const QString& Name(std::size_t AIndex) const { return FNames.at(qsizetype(AIndex)); }
    void SetName(std::size_t AIndex, const QString& AName) { FNames[qsizetype(AIndex)] = AName; }
    const QStringList& Names() const { return FNames; }
    // The first entry from AFrom on with that name, or -1.
    int IndexOfName(const QString& AName, std::size_t AFrom) const {
        return int(FNames.indexOf(AName, qsizetype(AFrom)));
    }
    // AName when no entry from AFrom on has it, else AName followed by "(2)",
    // "(3)" and so on, the first that is free.
    QString FreeName(const QString& AName, std::size_t AFrom) const {
        QString Name = AName;
        for (int N = 2; IndexOfName(Name, AFrom) >= 0; ++N)
            Name = AName + QStringLiteral("(%1)").arg(N);
        return Name;
    }
    // Back to the fixed entries, freshly built.
    void Reset() {
        FEntries.clear();
        FNames.clear();
        FMakeFixed(*this);
        FFixedCount = FEntries.size();
    }
    std::size_t FixedCount() const { return FFixedCount; }

    // Makes this registry an entry-by-entry copy of ASource (T::Assign copies one).
    void CopyFrom(const TOwningRegistry& ASource) {
        FEntries.clear();
        for (const auto& Entry : ASource.FEntries) {
            auto Copy = std::make_unique<T>();
            Copy->Assign(*Entry);
            FEntries.push_back(std::move(Copy));
        }
        FNames = ASource.FNames;
        FFixedCount = ASource.FFixedCount;
    }

private:
    uint16_t FMaxCount;
    std::function<void(TOwningRegistry&)> FMakeFixed;
    std::vector<std::unique_ptr<T>> FEntries;
    QStringList FNames;
    std::size_t FFixedCount = 0;
};
