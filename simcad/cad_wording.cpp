/*
 * Builds each prompt and message in English or Japanese according to en_, which is fixed at
 * construction. Fixed wordings are returned as string views of string literals, which live for the
 * whole program; wordings that take names, paths or counts are assembled with Cat into new
 * strings. In the Japanese option lists each option carries in parentheses the capitals of its
 * English keyword, such as 画層(LA) for LAyers.
 */
#include "simcad/cad_wording.h"

#include <initializer_list>

namespace zole {

namespace {

// Appends the parts in order into one string, so each wording can be written as a single list of
// pieces.
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view p : parts) out += p;
  return out;
}

// Counts are printed as plain decimal integers, with no grouping.
std::string Number(long long n) { return std::to_string(n); }

}  // namespace

std::string CadWording::UnknownCommand(std::string_view name) const {
  // The name is shown as typed, between double quotes.
  return en_ ? Cat({"Unknown command \"", name, "\".  Press F1 for help."})
             : Cat({"不明なコマンド \"", name, "\"。F1 キーを押すとヘルプが表示されます。"});
}
std::string_view CadWording::PointRequired() const {
  return en_ ? "Point or option keyword required." : "点またはオプション キーワードが必要です。";
}
std::string_view CadWording::InvalidKeyword() const {
  return en_ ? "Invalid option keyword." : "オプション キーワードが無効です。";
}
std::string_view CadWording::NumberRequired() const {
  return en_ ? "Requires numeric value." : "数値を入力してください。";
}

std::string_view CadWording::NonZero() const {
  return en_ ? "Value must be nonzero." : "0 以外の値を入力してください。";
}

std::string CadWording::VariableNamePrompt(std::string_view last) const {
  // The default in angle brackets appears only when there is a last name: with "OSMODE" the
  // English prompt is "Enter variable name or [?] <OSMODE>: ", and with "" it is "Enter variable
  // name or [?]: ".
  const std::string def = last.empty() ? std::string() : Cat({" <", last, ">"});
  return Cat({en_ ? "Enter variable name or [?]" : "変数名を入力 または [?]", def, ": "});
}
// shown goes between < and > as given; CadVariables::Shown already adds quotes to texts.
std::string CadWording::NewValuePrompt(std::string_view name, std::string_view shown) const {
  return en_ ? Cat({"Enter new value for ", name, " <", shown, ">: "})
             : Cat({name, " の新しい値を入力 <", shown, ">: "});
}
std::string CadWording::ReadOnlyAnswer(std::string_view name, std::string_view shown) const {
  // Both languages use the same name = value layout; only the read-only note is translated.
  return Cat({name, " = ", shown, en_ ? " (read only)" : " (読み込み専用)"});
}
std::string_view CadWording::UnknownVariable() const {
  return en_ ? "Unknown variable name.  Type SETVAR ? for a list of variables."
             : "変数名が不明です。SETVAR ? と入力すると一覧が表示されます。";
}
std::string CadWording::OutOfRange(long long minimum, long long maximum) const {
  // The bounds are printed as given: with FILEDIA's range the English text is "Requires an integer
  // between 0 and 1."
  return en_ ? Cat({"Requires an integer between ", Number(minimum), " and ", Number(maximum), "."})
             : Cat({Number(minimum), " から ", Number(maximum), " までの整数を入力してください。"});
}
std::string_view CadWording::InvalidValue() const {
  return en_ ? "Invalid value." : "値が無効です。";
}
std::string CadWording::LayerpmodePrompt(bool on) const {
  // The current mode is offered as the default in angle brackets.
  return en_ ? Cat({"Enter LAYERP mode [ON/OFF] <", on ? "ON" : "OFF", ">: "})
             : Cat({"LAYERP モードを入力 [オン(ON)/オフ(OFF)] <", on ? "オン" : "オフ", ">: "});
}

std::string CadWording::PointReport(std::string_view x, std::string_view y,
                                    std::string_view z) const {
  // Not translated: both languages use the same X, Y, Z layout, with coordinates already formatted
  // by the caller.
  return Cat({"X = ", x, "     Y = ", y, "     Z = ", z});
}
std::string CadWording::Found(std::size_t found, std::size_t total, bool withTotal) const {
  const std::string n = Number(static_cast<long long>(found));
  const std::string t = Number(static_cast<long long>(total));
  // With withTotal, 3 found out of 5 gives "3 found, 5 total"; without it the text is only "3
  // found".
  if (en_) return withTotal ? Cat({n, " found, ", t, " total"}) : Cat({n, " found"});
  return withTotal ? Cat({"認識された数: ", n, "、総数 ", t}) : Cat({"認識された数: ", n});
}
std::string_view CadWording::InvalidSelection() const {
  return en_ ? "*Invalid selection*" : "*無効な選択です*";
}

std::string CadWording::FileNamePrompt(std::string_view defaultName) const {
  // The default file name is inserted verbatim, even when empty, which gives "Enter file name <>:
  // ".
  return Cat({en_ ? "Enter file name <" : "ファイル名を入力 <", defaultName, ">: "});
}
std::string CadWording::AccuracyPrompt(bool objectsChosen) const {
  if (en_) {
    // Once objects are chosen, the Objects option is dropped from the list; the default of 16
    // stays.
    return Cat({"Enter decimal places of accuracy (0 to 16) or [", objectsChosen ? "" : "Objects/",
                "Version/Binary] <16>: "});
  }
  return Cat({"小数点以下の精度を入力 (0 ～ 16) または [", objectsChosen ? "" : "オブジェクト(O)/",
              "バージョン(V)/バイナリ(B)] <16>: "});
}
std::string_view CadWording::VersionPrompt() const {
  return en_ ? "Enter DXF version [R12/2000/2004/2007/2010/2013/2018] <2018>: "
             : "バージョンを入力 [R12/2000/2004/2007/2010/2013/2018] <2018>: ";
}
std::string_view CadWording::VersionNotAvailable() const {
  return en_ ? "This DXF version is not available here."
             : "この DXF バージョンでは書き出せません。";
}
std::string CadWording::CannotWrite(std::string_view path) const {
  // The path is quoted in both languages; only the word order differs.
  return en_ ? Cat({"Cannot write \"", path, "\"."}) : Cat({"\"", path, "\" に書き込めません。"});
}
std::string CadWording::ReplaceFilePrompt(std::string_view path) const {
  // No is the default offered here.
  return en_ ? Cat({"\"", path, "\" already exists. Replace it? [Yes/No] <N>: "})
             : Cat({"\"", path, "\" は既に存在します。置き換えますか? [はい(Y)/いいえ(N)] <N>: "});
}

std::string CadWording::BlockNamePrompt(std::string_view last) const {
  // As in VariableNamePrompt, an empty last name leaves out the default in angle brackets.
  const std::string def = last.empty() ? std::string() : Cat({" <", last, ">"});
  return Cat({en_ ? "Enter block name or [?]" : "ブロック名を入力 または [?]", def, ": "});
}
std::string CadWording::FileNotFound(std::string_view path) const {
  return Cat({"\"", path, en_ ? "\": Can't find file." : "\": ファイルが見つかりません。"});
}
std::string CadWording::InvalidDrawing(std::string_view path) const {
  return Cat(
      {"\"", path, en_ ? "\" is not a valid drawing." : "\" は有効な図面ファイルではありません。"});
}
std::string CadWording::BlockNotFound(std::string_view name) const {
  return en_ ? Cat({"Block \"", name, "\" not found."})
             : Cat({"ブロック \"", name, "\" が見つかりません。"});
}
// An exploded insert leaves out the X/Y/Z options; the other options stay the same.
std::string_view CadWording::InsertionPoint(bool exploded) const {
  if (en_) {
    return exploded ? "Specify insertion point or [Basepoint/Scale/Rotate]: "
                    : "Specify insertion point or [Basepoint/Scale/X/Y/Z/Rotate]: ";
  }
  return exploded ? "挿入位置を指定 または [基点(B)/尺度(S)/回転(R)]: "
                  : "挿入位置を指定 または [基点(B)/尺度(S)/X/Y/Z/回転(R)]: ";
}
std::string_view CadWording::ScaleX() const {
  return en_ ? "Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>: "
             : "X 方向の尺度を入力 または 反対側のコーナーを指定 または [コーナー(C)/XYZ(XYZ)] "
               "<1>: ";
}
std::string_view CadWording::ScaleY() const {
  return en_ ? "Enter Y scale factor <use X scale factor>: "
             : "Y 方向の尺度を入力 <X 方向の尺度を使用>: ";
}
std::string CadWording::NotExploded(std::size_t count) const {
  const std::string n = Number(static_cast<long long>(count));
  // The count comes first in both languages, followed by the translated rest.
  return Cat({n, en_ ? " could not be exploded." : " 個のオブジェクトは分解できません。"});
}

std::string_view CadWording::PurgeType() const {
  return en_ ? "Enter type of unused objects to purge [Blocks/LAyers/LTypes/All]: "
             : "削除する未使用オブジェクトのタイプを入力 "
               "[ブロック(B)/画層(LA)/線種(LT)/すべて(A)]: ";
}
std::string_view CadWording::PurgeNames() const {
  return en_ ? "Enter name(s) to purge <*>: " : "削除する名前を入力 <*>: ";
}
std::string_view CadWording::PurgeVerify() const {
  return en_ ? "Verify each name to be purged? [Yes/No] <Y>: "
             : "各名前を確認しますか? [はい(Y)/いいえ(N)] <Y>: ";
}
// Offers No as its default, unlike PurgeVerify, which offers Yes.
std::string CadWording::PurgeOne(std::string_view name) const {
  return en_ ? Cat({"Purge block \"", name, "\"? [Yes/No] <N>: "})
             : Cat({"ブロック \"", name, "\" を削除しますか? [はい(Y)/いいえ(N)] <N>: "});
}
std::string CadWording::Purged(std::size_t count) const {
  // Zero has its own sentence; in English one block is singular, so 1 gives "1 block deleted." and
  // 2 gives "2 blocks deleted."
  if (count == 0) return en_ ? "No unreferenced blocks found." : "未使用のブロックはありません。";
  const std::string n = Number(static_cast<long long>(count));
  return en_ ? Cat({n, count == 1 ? " block" : " blocks", " deleted."})
             : Cat({n, " 個のブロックを削除しました。"});
}

std::string_view CadWording::UndoPrompt() const {
  return en_ ? "Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>: "
             : "元に戻す操作の数を入力 または "
               "[自動(A)/コントロール(C)/開始(BE)/終了(E)/マーク(M)/後退(B)] <1>: ";
}
std::string_view CadWording::UndoEverything() const {
  // The default offered is Y.
  return en_ ? "This will undo everything. OK? <Y>: "
             : "すべてを元に戻します。よろしいですか? <Y>: ";
}
std::string_view CadWording::NothingToUndo() const {
  return en_ ? "Everything has been undone" : "すべて元に戻されています";
}

std::string_view CadWording::LineNext(bool canClose) const {
  if (en_) {
    // Close is offered only when canClose is set; Undo is offered in both cases.
    return canClose ? "Specify next point or [Close/Undo]: " : "Specify next point or [Undo]: ";
  }
  return canClose ? "次の点を指定 または [閉じる(C)/元に戻す(U)]: "
                  : "次の点を指定 または [元に戻す(U)]: ";
}
std::string_view CadWording::PlineWidth() const {
  // The width reported is always the fixed text 0.0000, not a stored value.
  return en_ ? "Current line-width is 0.0000" : "現在の線幅は 0.0000";
}
std::string_view CadWording::PlineNext(bool canClose) const {
  if (en_) {
    return canClose ? "Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]: "
                    : "Specify next point or [Arc/Halfwidth/Length/Undo/Width]: ";
  }
  return canClose ? "次の点を指定 または [円弧(A)/閉じる(C)/半幅(H)/長さ(L)/元に戻す(U)/幅(W)]: "
                  : "次の点を指定 または [円弧(A)/半幅(H)/長さ(L)/元に戻す(U)/幅(W)]: ";
}
std::string_view CadWording::LayerOptions() const {
  return en_ ? "Enter an option "
               "[?/Make/Set/New/ON/OFF/Color/Ltype/LWeight/Freeze/Thaw/LOck/Unlock]: "
             : "オプションを入力 "
               "[?/作成(M)/設定(S)/新規作成(N)/オン(ON)/オフ(OFF)/色(C)/線種(L)/線の太さ(LW)/"
               "フリーズ(F)/フリーズ解除(T)/ロック(LO)/ロック解除(U)]: ";
}
std::string_view CadWording::LayersOff() const {
  return en_ ? "Enter name list of layer(s) to turn off or <select objects>: "
             : "オフにする画層の名前リストを入力 または <オブジェクトを選択>: ";
}
std::string_view CadWording::LayersOn() const {
  return en_ ? "Enter name list of layer(s) to turn on: " : "オンにする画層の名前リストを入力: ";
}
std::string CadWording::NoMatchingLayer(std::string_view names) const {
  // The names are echoed as typed, with no quotes added.
  return en_ ? Cat({"No matching layer(s) found for ", names, "."})
             : Cat({names, " に一致する画層が見つかりません。"});
}
std::string_view CadWording::AreaFirst() const {
  return en_ ? "Specify first corner point or [Object/Add area/Subtract area] <Object>: "
             : "最初のコーナーを指定 または [オブジェクト(O)/面積を加える(A)/面積を除く(S)] "
               "<オブジェクト(O)>: ";
}
std::string CadWording::AreaAnswer(std::string_view area, std::string_view length, bool closed,
                                   bool circle) const {
  if (en_) {
    // circle takes precedence over closed: a circle reports Circumference, another closed object
    // Perimeter, and an open one Length.
    return Cat({"Area = ", area, ", ",
                circle   ? "Circumference"
                : closed ? "Perimeter"
                         : "Length",
                " = ", length});
  }
  return Cat({"面積 = ", area, ", ", circle ? "円周" : closed ? "周長" : "長さ", " = ", length});
}
std::string_view CadWording::NoArea() const {
  return en_ ? "Selected object does not have an area."
             : "選択したオブジェクトには面積がありません。";
}

}  // namespace zole
