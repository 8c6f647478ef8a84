#pragma once
// The price-label templates of this terminal, in "price_label.json" in the documents folder:
// {"data": {"<id>": template, ...}}. One store for the whole run; the file is read once.
#include "models/GoodsModel.h"
#include "utils/Json.h"

#include <QString>

#include <functional>
#include <vector>

class LabelStore {
public:
    static constexpr const char* fileName = "price_label.json";

    static LabelStore& instance();
    // Where the file lives (tests use a temporary folder); forgets what was read.
    static void setFolder(const QString& folder);

    // Reads the file on the first call of the run (creating it when missing) and fills
    // templateMap and templateList; later calls change nothing. False when the file
    // cannot be opened.
    bool init();
    // Stores the template under its id (replacing an entry of that id where it stands,
    // else at the end) and writes the file; templateList follows, so printing after a payment
    // uses it at once. False, with nothing changed, when the file cannot be read or written.
    bool save(qint64 id, const Json& templateJson);
    // Drops the entry of the id and writes the file; templateList follows. False, with nothing
    // changed, when the file cannot be read or written.
    bool remove(qint64 id);

    QString filePath() const;
    const Json& templateMap() const { return _templateMap; }
    bool loaded() const { return _loaded; }

    // What label printing after a payment reads: filled by init, kept in step by save and
    // remove, replaced by the price-label printer page when it is left.
    std::vector<Json> templateList;

    // The price-label printer page's remembered choices, in memory only.
    int printScope = -1;
    std::vector<GoodsBean> categoryGoodsList;
    std::vector<GoodsBean> chosenGoodsList;
    std::vector<qint64> chosenCategoryIds;
    int chosenCategoryCount = 0;

private:
    LabelStore() = default;
    bool readFile();
    bool writeFile();
    // templateList's entry of the id made what the store holds (replaced, added or dropped).
    // Applies the edit to the templates and writes the file; a failed write undoes the edit.
    bool change(qint64 id, const std::function<void(Json&)>& edit);
    void syncList(qint64 id);

    QString _folder;
    Json _templateMap = Json::object();
    bool _loaded = false;
};
