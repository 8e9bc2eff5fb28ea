#pragma once
// Short-lived board effects, the crash-effect objects of the board positions, and (with the
// play rules) score, combo, the energy bar and the boss.
#include <string>
#include <vector>

#include "board/grib_manager.h"
#include "board/play_session.h"
#include "platform/animation.h"
#include "platform/coroutine.h"
#include "platform/game_object.h"
#include "platform/skeleton.h"
#include "platform/ui.h"

class EffectSpawner : public engine::Script<EffectSpawner> {
  public:
    static inline EffectSpawner*& effect = playSession.effects;
    static constexpr float REFRESH_COMBO_TIME = 2.0f;
    static constexpr float ENERGY_PER_JEWEL = 1.0f / 21.0f;
    static constexpr float ENERGY_STEP = 1.0f / 210.0f;

    // Lifetimes of the free effects, in seconds of game time.
    static constexpr float BOOM_TIME = 0.5f;
    static constexpr float ICECRASH_TIME = 0.5f;
    static constexpr float SCORESHOW_TIME = 0.5f;
    static constexpr float THUNDER_TIME = 0.4f;
    static constexpr float FILEARROW_TIME = 0.4f;
    static constexpr float STARWIN_TIME = 1.0f;
    static constexpr float FLY_TIME = 1.2f;  // MiniStar and HitBoss
    // Templates by entry: 0 crash, 1 blast, 2 enchant and boss hit, 3 spare, 4 score text,
    // 5 row/column shimmer, 6 fire arrow, 7 clock, 8 star win, 9 ice, 10 lock, 11 bolt,
    // 12 mini star. A missing entry makes its effect show nothing.
    static constexpr int kEffectTemplateCount = 13;
    std::vector<engine::GameObject*> EffectTemplates;
    // Free effects go under `parent` (world positions); crash-effect objects under
    // JewelCrashParent, in the board's own cell units.
    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::GameObject> JewelCrashParent;
    BoardGrid<engine::Ref<engine::GameObject>> JewelCrashArray{};
    // Switched on by every Arcade match; switched off by the end of its own clip.
    engine::Ref<engine::Animator> redglass;

    // Scenery and characters.
    engine::Ref<engine::GameObject> NormalLevel, smallBgNormal1, smallBgNormal2;
    engine::Ref<engine::GameObject> SmallBg1, SmallBg2, SmallBg3;
    engine::Ref<engine::GameObject> sliderObject;
    engine::Ref<engine::SkeletonAnimation> Player1, Player2, BubblePlayer;
    std::string p1Idle, p1Movement, p2Idle, p2Movement;
    std::string BubbleIdle, BubbleMovement;

    // Score texts and the energy bar.
    engine::Ref<engine::UIText> level;
    engine::Ref<engine::UIText> best;
    engine::Ref<engine::UIText> Score;
    engine::Ref<engine::UIImage> Energy;

    int ComboCount = 0;
    // The next removed jewel lingers 0.5 s before it is deleted.
    bool fromJewelPlayer = false;
    float ComboCountdown = 0;
    int ThunderCount = 0;
    int PowerCount = 0;
    float EnergyStack = 0;
    bool isEnergyInc = false;

    // Boss sets 1..3.
    int bossNumber = 1;
    engine::Ref<engine::SkeletonAnimation> bossPlayer1, bossPlayer2, bossPlayer3;
    std::string boss1Idle = "idle", boss1GetHit = "gethit", boss1Attack = "attack", boss1Die = "die";
    std::string boss2Idle = "idle", boss2GetHit = "gethit", boss2Attack = "attack", boss2Die = "die";
    std::string boss3Idle = "idle", boss3GetHit = "gethit", boss3Attack = "attack", boss3Die = "die";
    float boss1BreakTime = 1.0f, boss2BreakTime = 1.0f, boss3BreakTime = 1.0f;
    engine::Ref<engine::GameObject> hitEffect1, hitEffect2, hitEffect3;
    engine::Ref<engine::GameObject> boss1Cracked, boss2Cracked, boss3Cracked;
    engine::Coroutine CrackEnum;

    void Awake() override;
    void OnDestroy() override;

    // Characters and scenery of the level, once the level file has been read.
    void CharacterSetup();
    void PlayerIdle();
    void PlayersMovement();
    void BubblePlayerAnimation();
    void BossEvent(const engine::TrackEntry& entry, const std::string& event);

    // A new crash-effect object at the board position under the crash-effect parent.
    engine::GameObject* JewelCash(engine::Vector3 position);
    void LockCrash(engine::Vector3 cellPosition);
    void IceCrash(engine::Vector3 cellPosition);
    void glass();
    // Board effects.
    void boom(engine::Vector3 position);
    void FireArrow(engine::Vector3 position, bool collumn);
    void Thunder(engine::Vector3 position);
    void ThunderRow(engine::GameObject* jewel, int power);
    engine::GameObject* MGE(engine::Vector3 pos, engine::Vector3 target);
    engine::GameObject* MGE(engine::Vector3 pos, engine::Vector3 target, float z);
    void Enchant(engine::GameObject* picture);
    void Clock(engine::GameObject* jewel);
    // A new object of template `entry` under `under` (null when the template is missing).
    engine::GameObject* MakeEffect(int entry, engine::GameObject* under) const;

    // Score and combo.
    void ScoreInc(engine::Vector3 pos);
    void ContinueCombo();
    void ComBoInc();
    engine::Task ComboTick();
    void BonusEffect();
    void EnergyInc();
    engine::Task IEEnergyInc();
    void SetScore(int _score);
    void SetBest(int bestscore);
    void SetLevel(int lv);

    // Effects of a scored jewel and of the win (they change no score).
    void MiniStar(engine::Vector3 pos);
    void ScoreEff(int score, engine::Vector3 pos);
    void StarWinEffect(engine::Vector3 pos);
    void StarEffectAnim(engine::Animation* anim, engine::GameObject* tmp);

    // Boss.
    void HitBoss(engine::Vector3 startPos);
    void HideHitEffect();
    void BossGetHitAnimation();
    void BossIdleMoveMent();
    void BossDieAnimation();
    void BossAttackAnimation();
    void StartAnimation(const engine::TrackEntry& trackEntry);
    engine::Task GlassBreak(float breaktime);

    // The boss set in use: 1 or 2, any other number uses set 3.
    [[nodiscard]] int BossSet() const { return bossNumber == 1 || bossNumber == 2 ? bossNumber : 3; }
    [[nodiscard]] engine::SkeletonAnimation* BossPlayer() const;
    [[nodiscard]] const std::string& BossIdle() const;
    [[nodiscard]] const std::string& BossGetHit() const;
    [[nodiscard]] const std::string& BossAttack() const;
    [[nodiscard]] const std::string& BossDie() const;
    // Points the current boss's start events at StartAnimation.
    void HookBoss();
};
