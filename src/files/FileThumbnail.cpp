/*
 * Chooses by suffix between the picture of a figure type and the first frame of an animation. The
 * animation is loaded into a scratch project so the frame is drawn with that project's types and
 * backgrounds. Every failure writes AProblem, so it must point at a string.
 */
#include "files/FileThumbnail.h"

#include "animation/FramePicture.h"
#include "animation/Project.h"
#include "files/AnimationFile.h"
#include "files/StkImage.h"

#include <QDir>
#include <QFileInfo>

std::optional<QImage> FileThumbnail(const QString& APath, int ASize, QString* AProblem) {
    if (QFileInfo(APath).suffix().compare(QLatin1String("stk"), Qt::CaseInsensitive) == 0) {
        auto Picture = StkPicture(APath, ASize);
        if (!Picture)
            *AProblem = QStringLiteral("%1: no figure type that can be shown").arg(APath);
        return Picture;
    }
    // Reads no more than ThumbnailInflateLimit of the payload.
    TAnimationLoad Load = LoadAnimationFile(APath, ThumbnailInflateLimit);
    if (!Load.Animation) {
        *AProblem = APath + QStringLiteral(": ") + Load.Status.Text();
        return std::nullopt;
    }
    TProject Project;
    ApplyLoadedAnimation(Project, std::move(*Load.Animation));
    const TDocument& Doc = Project.Doc;
    // A file with no frames fails rather than giving an empty picture.
    if (Doc.NumFrames() == 0) {
        *AProblem = QStringLiteral("%1: there are no frames to show").arg(APath);
        return std::nullopt;
    }
    return FramePicture(Project, *Doc.Frames[0], ASize);
}
