// Figure types as the figure selector shows them: registering and renaming, and
// the picture figures of Load Sprite Image.

#include "session/EditSession.h"
#include "session/SessionRegistries.h"

#include "model/app/Asker.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/PictureFile.h"
#include "model/objects/SpriteUnit.h"

#include <QFileInfo>

namespace {
// The registry's count is a 16-bit number; the last two values are kept free.
constexpr int MaxSpriteTypes = 65533;

// A figure of one picture segment, the width of the picture, standing on its
// bottom edge.
std::unique_ptr<TFigureType> SpriteType(const QImage& APicture) {
    auto Type = std::make_unique<TFigureType>();
    // One image, which the single segment below shows.
    Type->SetNumImages(1);
    TSprite& Sprite = Type->SegImages[0];
    Sprite.AssignFromBitmap(APicture);
    // An image segment as long as the sprite itself, with the configured handle size and the
    // sprite's own angle offset.
    Type->AddSegment(0, Sprite.Length(), Settings().HandleMaxSize, Sprite.AngleOffset(), TSegmentKind::image,
                     false, 0, 0, 0);
    // Computed only once the segment is in place, since both read the type's segments.
    Type->AssignVertexConnections();
    Type->ComputeIsSingleColor();
    return Type;
}
} // namespace

uint16_t TSessionRegistries::RegisterFigureType(std::unique_ptr<TFigureType> AType, const QString& AName) {
    // The name is trimmed before a free one is sought, so "  Cat " and "Cat" compete for the same
    // name.
    const uint16_t Index = FState.Project.FigureTypes.Add(
        std::move(AType), FState.Project.FigureTypes.FreeName(AName.trimmed(), 1));
    // Within a step (a builder commit) undo takes the type out again.
    FState.History.Record(TTypePresence::Addition(Index));
    // The type is already in the registry and recorded in the history when selectors hear of it.
    emit FSession.FigureTypesChanged();
    return Index;
}

bool TSessionRegistries::RenameFigureType(uint16_t AType, const QString& AName) {
    const QString Name = AName.trimmed();
    // Types 0 and 1 are never renamed; an out-of-range index, an empty name or an unchanged name
    // fail without a message.
    if (AType <= 1 || AType >= FState.Project.TypeCount() || Name.isEmpty() ||
        Name == FState.Project.FigureTypes.Name(AType))
        return false;
    // The unchanged name was refused above, so any entry found here is another one.
    if (FState.Project.FigureTypes.IndexOfName(Name, 1) >= 0) {
        Asker().Inform(Phrase(TPhraseType::BFigNameTaken));
        return false;
    }
    FState.Project.FigureTypes.SetName(AType, Name);
    FSession.SetSaved(false);
    emit FSession.FigureTypesChanged();
    emit FSession.EditFrameChanged();
    return true;
}

void TSessionRegistries::LoadSprites(TPointF APos) {
    const QStringList Files = Asker().OpenFileNames(
        Settings().SpriteDir,
        Phrase(TPhraseType::MPictureFiles) +
            QStringLiteral(" (*.bmp *.gif *.png);;BMP (*.bmp);;GIF (*.gif);;PNG (*.png)"));
    if (Files.isEmpty())
        return;
    // The folder of the first chosen file becomes the start of the next dialog.
    Settings().SpriteDir = QFileInfo(Files.first()).absolutePath();
    LoadSpriteImages(Files, APos);
}

void TSessionRegistries::LoadSpriteImages(const QStringList& AFiles, TPointF APos) {
    Guarded("TSessionRegistries.LoadSpriteImages", [&] {
        bool Missing = false, Unreadable = false, Existing = false, WrongSize = false, Added = false;
        // How many more types fit, for example 3 when 65530 exist. Only that many files are looked
        // at, and the rest are dropped without a message. A file that reuses an existing type also
        // takes up a place.
        const int Room = std::max(MaxSpriteTypes - int(FState.Project.TypeCount()), 0);
        // Add passes whether a figure was already added, so that later figures join the first
        // one's addition.
        const auto Add = [&](uint16_t AType) {
            FSession.Figures().AddFigure(AType, APos, Added, 1);
            Added = true;
        };
        for (const QString& Path : AFiles.mid(0, Room)) {
            const QString Name = QFileInfo(Path).completeBaseName();
            if (!QFileInfo(Path).isFile()) {
                Missing = true;
                continue;
            }
            // A file named like an existing type is not loaded again: a figure of that type is
            // added, and the user is told.
            if (const int Index = FState.Project.FigureTypes.IndexOfName(Name, 1); Index >= 1) {
                Existing = true;
                Add(uint16_t(Index));
                continue;
            }
            QImage Picture;
            switch (LoadSpriteImage(Picture, Path)) {
            case TPictureLoad::Ok:
                // Only a picture that loaded becomes a type; its figure goes in right after
                // registration.
                Add(RegisterFigureType(SpriteType(Picture), Name));
                break;
            case TPictureLoad::Missing:
                Missing = true;
                break;
            case TPictureLoad::Unreadable:
                Unreadable = true;
                break;
            case TPictureLoad::WrongSize:
                WrongSize = true;
                break;
            }
        }
        // Each reason is told once after the loop, in this order, however many files hit it.
        const std::pair<bool, TPhraseType> Told[] = {{Missing, TPhraseType::MFileNotExist},
                                                     {Unreadable, TPhraseType::MFileTypeWrong},
                                                     {Existing, TPhraseType::MFigExists},
                                                     {WrongSize, TPhraseType::MSmallImage}};
        for (const auto& [Happened, Message] : Told)
            if (Happened)
                Asker().Inform(Phrase(Message));
    });
}
