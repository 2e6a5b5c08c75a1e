// Which custom fields the subtask table of an environment's cards shows, and
// the switch that adds or drops one: the cached list changes at once and is
// read again once the last of several quick switches has settled.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useRef } from "react";
import { createShowInputTask, deleteShowInputTask, type ShowInputTask } from "../input-api";
import { fetchInputsQuery, showInputsSubtasksKey, showInputsSubtasksQuery } from "../input-keys";
import type { ChildRow } from "../../../cards";
import { positiveId, type CardInputValue, type InputCard, type InputContent } from "../input-records";

const shownRow = (field: InputCard): ShowInputTask => ({ id: -field.id, input_card_id: field.id, input_card: { id: field.id, type: field.type } });

export function useSubtaskColumns(environmentId: number, parentId: number) {
  const client = useQueryClient();
  const fields = useQuery(fetchInputsQuery(environmentId)).data ?? [];
  const rows = useQuery(showInputsSubtasksQuery(environmentId)).data ?? [];
  const settling = useRef(0);
  // the table's own order: the fields' order, never a file field
  const offered = fields.filter((f) => f.type !== "file");
  const shownIds = new Set(rows.map((r) => r.input_card_id));
  const shown = offered.filter((f) => shownIds.has(f.id));

  const toggle = async (field: InputCard): Promise<boolean> => {
    const key = showInputsSubtasksKey(environmentId);
    const on = (client.getQueryData<ShowInputTask[]>(key) ?? []).some((r) => r.input_card_id === field.id);
    const place = (show: boolean) =>
      client.setQueryData<ShowInputTask[]>(key, (now = []) => {
        const rest = now.filter((r) => r.input_card_id !== field.id);
        return show ? [...rest, shownRow(field)] : rest;
      });
    place(!on);
    settling.current += 1;
    try {
      if (on) await deleteShowInputTask(environmentId, field.id);
      else await createShowInputTask(environmentId, field.id);
      return true;
    } catch {
      place(on);
      return false;
    } finally {
      settling.current -= 1;
      if (settling.current === 0) {
        void client.invalidateQueries({ queryKey: key });
        void client.invalidateQueries({ queryKey: ["subtask", parentId] });
      }
    }
  };
  return { offered, shown, shownIds, toggle };
}

/** A subtask's value of the field, as the row's `inputs` carry it. */
export function subtaskValueOf(row: ChildRow, field: InputCard): InputContent {
  const inputs = Array.isArray(row.inputs) ? (row.inputs as CardInputValue[]) : [];
  const entry = inputs.find((i) => positiveId(i.input_card_id ?? i.input_id) === field.id);
  const relationId = positiveId(entry?.relation_card_id);
  const title = entry?.relation_card?.title;
  return {
    id: positiveId(entry?.content_id) ?? 0,
    input_card_id: field.id,
    content: typeof entry?.content === "string" ? entry.content : "null",
    option_select_id: positiveId(entry?.option_select_id),
    option_select: entry?.option_select ? { content: entry.option_select.content ?? "", color: entry.option_select.color ?? null } : null,
    relation_card_id: relationId,
    relation_environment_id: null,
    relation_card: relationId && typeof title === "string" ? { title, uuid: entry?.relation_card?.uuid ?? null } : null,
    currency_code: entry?.currency_code ?? null,
    country_code: entry?.country_code ?? null,
    read_only: entry?.read_only === true,
    upload_file: null,
  };
}
