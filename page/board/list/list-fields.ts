// The environment's custom fields the list shows as columns: every field not
// hidden in the environment, unless the view's column map turns it off.
import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import { fetchInputsQuery, type InputCard } from "../../grid";
import type { ColumnVisibilityMap } from "../data/column-visibility";

const NONE: InputCard[] = [];

/** The environment's fields offered to the list (hidden ones left out), in their order. */
export function useEnvironmentListFields(environmentId: number): InputCard[] {
  const data = useQuery(fetchInputsQuery(environmentId)).data ?? NONE;
  return useMemo(() => data.filter((f) => f.hide !== 1), [data]);
}

/** The fields shown as the list's columns "input_{id}". */
export function useListFields(environmentId: number, visibility: ColumnVisibilityMap): InputCard[] {
  const offered = useEnvironmentListFields(environmentId);
  const text = offered.filter((f) => visibility[`input_${f.id}`] !== false).map((f) => f.id).join(",");
  // the same fields keep their identity, so the grid's columns are not made again on every render
  return useMemo(() => {
    const ids = new Set(text.split(",").map(Number));
    return offered.filter((f) => ids.has(f.id));
  }, [offered, text]);
}
