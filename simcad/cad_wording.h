/*
 * Declares the wording object, which holds only the language choice and gives one member for each
 * prompt or message the simulated CAD prints. Members returning string_view give fixed texts;
 * members returning std::string build texts around their arguments. The members are grouped by the
 * commands that use them.
 */
#pragma once
// The prompts and messages of the simulated CAD, in the Japanese wording the link reads
// ("コマンド: ", "認識された数: ", "総数 ", "オブジェクトを選択", "面積 =", "キャンセル") or in
// English.

#include <string>
#include <string_view>

namespace zole {

// Japanese is the first enumerator, so a value-initialised CadLanguage is Japanese.
enum class CadLanguage { Japanese, English };

class CadWording {
 public:
  // en_ is true only for English; any other value gives the Japanese wording.
  explicit CadWording(CadLanguage language) : en_(language == CadLanguage::English) {}

  std::string_view Idle() const { return en_ ? "Command: " : "コマンド: "; }
  // Both forms are enclosed in asterisks, as InvalidSelection is.
  std::string_view Cancelled() const { return en_ ? "*Cancel*" : "*キャンセル*"; }
  std::string_view TextWindowTitle() const { return en_ ? "Text Window" : "テキスト ウィンドウ"; }
  std::string UnknownCommand(std::string_view name) const;
  std::string_view PointRequired() const;
  std::string_view InvalidKeyword() const;
  std::string_view NumberRequired() const;
  std::string_view NonZero() const;

  // Variables.
  std::string VariableNamePrompt(std::string_view last) const;
  std::string NewValuePrompt(std::string_view name, std::string_view shown) const;
  std::string ReadOnlyAnswer(std::string_view name, std::string_view shown) const;
  std::string_view UnknownVariable() const;
  std::string OutOfRange(long long minimum, long long maximum) const;
  std::string_view InvalidValue() const;
  std::string LayerpmodePrompt(bool on) const;

  // Points and object selection.
  std::string_view SpecifyPoint() const { return en_ ? "Specify point: " : "点を指定: "; }
  std::string PointReport(std::string_view x, std::string_view y, std::string_view z) const;
  std::string_view SelectObjects() const {
    return en_ ? "Select objects: " : "オブジェクトを選択: ";
  }
  std::string_view FirstCorner() const {
    return en_ ? "Specify first corner: " : "最初のコーナーを指定: ";
  }
  std::string_view OppositeCorner() const {
    return en_ ? "Specify opposite corner: " : "もう一方のコーナーを指定: ";
  }
  // withTotal adds the total after the count found.
  std::string Found(std::size_t found, std::size_t total, bool withTotal) const;
  std::string_view InvalidSelection() const;

  // DXFOUT.
  std::string FileNamePrompt(std::string_view defaultName) const;
  std::string AccuracyPrompt(bool objectsChosen) const;
  std::string_view VersionPrompt() const;
  std::string_view VersionNotAvailable() const;
  std::string CannotWrite(std::string_view path) const;
  std::string ReplaceFilePrompt(std::string_view path) const;

  // -INSERT and EXPLODE.
  std::string BlockNamePrompt(std::string_view last) const;
  std::string FileNotFound(std::string_view path) const;
  std::string InvalidDrawing(std::string_view path) const;
  std::string BlockNotFound(std::string_view name) const;
  std::string_view InsertionPoint(bool exploded) const;
  // The default scale of 1 appears in brackets, as Rotation's 0 does.
  std::string_view ScaleXyz() const {
    return en_ ? "Specify scale factor for XYZ axes <1>: " : "XYZ 軸の尺度を指定 <1>: ";
  }
  std::string_view ScaleX() const;
  std::string_view ScaleY() const;
  std::string_view Rotation() const {
    return en_ ? "Specify rotation angle <0>: " : "回転角度を指定 <0>: ";
  }
  std::string NotExploded(std::size_t count) const;

  // -PURGE.
  std::string_view PurgeType() const;
  std::string_view PurgeNames() const;
  std::string_view PurgeVerify() const;
  std::string PurgeOne(std::string_view name) const;
  std::string Purged(std::size_t count) const;

  // UNDO and U.
  std::string_view UndoPrompt() const;
  // Asked before a Back that would undo a log with no mark and no open group.
  std::string_view UndoEverything() const;
  std::string_view NothingToUndo() const;

  // LINE, PLINE, -LAYER, AREA.
  std::string_view LineFirst() const { return en_ ? "Specify first point: " : "1 点目を指定: "; }
  // canClose adds the Close option; the caller decides when closing is possible.
  std::string_view LineNext(bool canClose) const;
  std::string_view PlineStart() const { return en_ ? "Specify start point: " : "始点を指定: "; }
  std::string_view PlineWidth() const;
  std::string_view PlineNext(bool canClose) const;
  std::string_view LayerOptions() const;
  std::string_view LayersOff() const;
  std::string_view LayersOn() const;
  std::string NoMatchingLayer(std::string_view names) const;
  std::string_view AreaFirst() const;
  // area and length arrive as formatted text, so the number of decimals is the caller's choice.
  std::string AreaAnswer(std::string_view area, std::string_view length, bool closed,
                         bool circle) const;
  std::string_view NoArea() const;

 private:
  // Set once by the constructor; no member changes it, so the language is fixed for the object's
  // life.
  bool en_;
};

}  // namespace zole
