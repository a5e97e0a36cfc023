#include "ScriptedAsker.h"
#include "legacy/MainUnit.h"

#include "TestSupport.h"
#include "animation/Document.h"
#include "files/AnimationFile.h"

#include <QTemporaryDir>

namespace {
class LegacyWindowTest : public TScriptedTest {};
} // namespace

// The earlier edition edits through the same session, and its saves are version 4.
TEST_F(LegacyWindowTest, SavesVersionFourThroughItsSession) {
    TLegacyMainForm Form;
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Untitled - Movra Animator 4"));
    Form.Session.NewProject();
    Form.Session.AddFrame();
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("*Untitled - Movra Animator 4"));

    QTemporaryDir Dir;
    Asked->Files = {Dir.filePath("walk")};
    Form.Session.SaveAs();
    const TAnimationLoad Saved = LoadAnimationFile(Dir.filePath("walk.mvx"));
    ASSERT_TRUE(Saved.Animation.has_value());
    EXPECT_EQ(Saved.Animation->Version, 4);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("walk - Movra Animator 4"));
}
