#pragma once
// The star's fly-in: the effect heads for the board's origin, then chases the star's cell, and
// after 1.75 s gives way to the real star; then the instruction panel explains the goal.
#include "board/play_session.h"
#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/ref.h"

class StarMove : public engine::Script<StarMove> {
  public:
    float X = -1, Y = -1;
    bool actived = false;
    engine::Ref<engine::GameObject> Instruction;
    engine::Coroutine instructionRoutin;

    void Start() override;
    void Update() override;
    engine::Task FlyIn();
    void MoveToX(float x);
    void MoveToY(float y);
    // Raised at the end of the fly-in: the instruction opens (only in play).
    void FinishAnim();
    // The panel's close control.
    void closeInstruction();

    // The instruction outlives the effect object, so its panel is reached through these.
    static bool InstructionShown();
    static void CloseInstructionPanel();

  private:
    static inline engine::Ref<engine::GameObject>& shownInstruction = playSession.shownInstruction;
    friend engine::Task ShowInstruction(engine::Ref<engine::GameObject>);
};
