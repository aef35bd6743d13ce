#pragma once

#include "platform/Application.h"

#include <QString>

#include <array>
#include <cstdint>

// The application object: the state that windows of different tools share, the start-up layout of
// the windows and the shut-down, and the card-mode item.
class App : public platform::Application {
    Q_OBJECT
public:
    App();
    ~App() override;

    // The accessor: the one application object.
    static App& instance();

    // Presence flags and shared state, in the order the class declares them.
    bool CalcWin = false;
    bool CanWin = false;
    bool ClkWin = false;
    bool Msize = false;
    bool C2Win = false;
    double KATAMUKI = 0;
    double SEPPEN = 0;
    std::array<double, 26> px{};  // indices 0 to 25
    std::array<double, 26> py{};
    std::int32_t JISU = 0;
    bool GRF = false;
    bool QTF = false;
    bool DrawWin = false;
    std::int32_t DrawWidth = 0;
    std::int32_t DrawHeight = 0;
    bool PowerWin = false;
    bool EXWin = false;
    bool Pwin = false;
    std::int32_t MyPitch = 0;
    std::int32_t MyVelocity = 0;
    std::int32_t LastPitch = 0;
    std::int32_t MyInstrument = 0;
    bool ZozevWin = false;
    bool BrowserWin = false;
    bool CatWin = false;
    bool ZOZEV2Win = false;
    QString Copytext;

    void Event_Activate() override;
    void Event_EnableMenuItems() override;
    void Event_Close() override;
    void Event_OpenDocument(const platform::FolderItem* item) override;
    void Event_Open() override;
    bool _DoURL_Action();
    bool _Expower_Action();
};

// Start-up steps.
void _NewAppInstance();
void _ApplicationAddMenuHandlers();
void _MakeDefaultView();
void _Startup();
int _Main(int argc, char** argv);
