// The card's history: entries, their sentences and the history tab.
export { CardHistoryList, historyWindow } from "./CardHistoryList";
export { historyEntryText, historyEntryLine } from "./history-text";
export { parseHistory, cardHistoryKey, type CardHistoryEntry } from "./history-record";
export { useCardHistory, useHistoryCatchUp } from "./use-card-history";
