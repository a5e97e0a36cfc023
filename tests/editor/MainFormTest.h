#pragma once

// A shown main window over a fresh document, with every question it asks
// answered by a script.

#include "editor/mainwindow/MainUnit.h"
#include "ScriptedAsker.h"

#include "animation/Document.h"
#include "TestSupport.h"

#include <QCoreApplication>

#include <memory>

class TMainFormTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        Document().Reset();
        auto Script = std::make_unique<TScriptedAsker>();
        Asked = Script.get();
        InstallAsker(std::move(Script));
        Form = std::make_unique<TMainForm>();
        Form->resize(1000, 700);
        Form->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        Form.reset();
        TModelTest::TearDown();
    }

    std::unique_ptr<TMainForm> Form;
    TScriptedAsker* Asked = nullptr;
};
