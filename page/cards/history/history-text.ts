// The sentence of each kind of history entry: one table row per type and field.
import type { TFunction } from "i18next";
import { entryValue, type CardHistoryEntry } from "./history-record";

type Sentence = (e: CardHistoryEntry, t: TFunction) => string;

const v = entryValue;
const EMPTY = new Set(["", "Vazio"]);

const title: Sentence = (e, t) => t("changed_title", { oldTitle: v(e, "old_value") ?? "", NewTitle: v(e, "new_value") ?? "" });
const created: Sentence = (_e, t) => t("task_created");

/** Sentences by type, then by field ("*" for any field). */
const SENTENCES: Record<string, Record<string, Sentence>> = {
  created_by_recurrence: { "*": (_e, t) => t("history_event_created_by_recurrence") },
  created: {
    title: created,
    card: created,
    assigned_user_name: (e, t) => t("task_assigned", { responsible: v(e, "new_value") ?? "" }),
    custom_input: (e, t) => t("changed_content", { field_label: v(e, "field_label") ?? "", content: v(e, "new_value") ?? "" }),
  },
  add: {
    responsible: (e, t) => t("added_responsible_history", { responsible: v(e, "new_value") ?? "" }),
    subtask: (e, t) => t("added_subtask", { subtask: e.subtask_title ?? v(e, "new_value") ?? "" }),
    card: (_e, t) => t("restored_item_history"),
    label: (e, t) => t("added_label", { label: v(e, "new_value") ?? "" }),
    comment: (_e, t) => t("added_comment"),
    note: (e, t) => t("added_note", { note: v(e, "new_value") ?? "" }),
    checklist: (e, t) => t("added_checklist", { checklist: v(e, "new_value") ?? "" }),
  },
  update: {
    content: (e, t) => t("changed_content", { field_label: v(e, "field_label") ?? "" }),
    title,
  },
  remove: {
    label: (e, t) => t("removed_label", { label: v(e, "new_value") ?? "" }),
    responsible: (e, t) => t("removed_responsible", { responsible: v(e, "new_value") ?? "" }),
    card: (e, t) => (v(e, "new") === "trashed" ? t("moved_to_trash_history") : t("removed_card", { card: v(e, "new_value") ?? "" })),
  },
  alter: {
    status: (e, t) => t("changed_status", { status: v(e, "new_value") ?? "" }),
    due_date: (e, t) => t("changed_due_date", { oldDate: v(e, "old_value") ?? "", newDate: v(e, "new_value") ?? "" }),
    title,
  },
  move: { pipeline_id: (e, t) => t("moved_card", { pipeline: v(e, "new_value") ?? "" }) },
  field_changed: {
    "*": (e, t) => {
      const old = v(e, "old_value");
      const label = v(e, "field_label") ?? "";
      return old === undefined || EMPTY.has(old)
        ? t("filled_field", { field_label: label, content: v(e, "new_value") ?? "" })
        : t("changed_field", { field_label: label, oldValue: old, newValue: v(e, "new_value") ?? "" });
    },
  },
};

/** The sentence of an entry, or none when its kind has no sentence. */
export function historyEntryText(entry: CardHistoryEntry, t: TFunction): string | undefined {
  const byField = SENTENCES[entry.type];
  if (!byField) return undefined;
  const sentence = byField[v(entry, "field") ?? ""] ?? byField["*"];
  return sentence?.(entry, t);
}

/** What the tab shows for an entry: its sentence, else the service's text, else the generic one. */
export const historyEntryLine = (entry: CardHistoryEntry, t: TFunction): string =>
  historyEntryText(entry, t) ?? entry.description ?? t("notifications.updated_card_history");
