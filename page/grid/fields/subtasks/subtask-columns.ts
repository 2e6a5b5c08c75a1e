// Which custom fields the subtask table of an environment's cards shows, and
// the switch that adds or drops one: the cached list changes at once and is
// read again once the last of several quick switches has settled.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useRef } from "react";
import { createShowInputTask, deleteShowInputTask, type ShowInputTask } from "../input-api";
import { fetchInputsQuery, showInputsSubtasksKey, showInputsSubtasksQuery } from "../input-keys";
import type { ChildRow } from "../../../cards";
import type { InputCard, InputContent } from "../input-records";
import { valueInInputs } from "../inline/inline-value";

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
export const subtaskValueOf = (row: ChildRow, field: InputCard): InputContent => valueInInputs(row.inputs, field);
