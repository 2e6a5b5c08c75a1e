// The card update of one list row: only the edited field is sent, on the
// card's outbox chain, so a row still being created waits for its service id
// and the answer comes only once the service has taken the change.
import { useCallback } from "react";
import { useUpdateCardMutation, type CardUpdateVariables } from "../../../cards";
import { useEnvironmentPermission } from "../../../environments";
import { useListQueryKeys } from "../list-query-context";
import { DRAFT_ROW_ID, type ListRow } from "../list-row";

const NO_DEFAULTS = { defaultInvalidateScopes: [], defaultInvalidateQueryKeys: [] };

/** Whether the row names a card the outbox can reach: a service id, or the uuid of a card being created. */
export const isWritableRow = (row: Pick<ListRow, "id" | "uuid">) => row.id !== DRAFT_ROW_ID && (row.id > 0 || row.uuid !== "");

export function useRowUpdate(row: ListRow) {
  const keys = useListQueryKeys(row.pipelineId);
  const mutation = useUpdateCardMutation(row.id, NO_DEFAULTS, row.uuid || null);
  const { mutateAsync } = mutation;
  return useCallback(
    (variables: CardUpdateVariables) => {
      if (!isWritableRow(row)) return Promise.reject(new Error("row has no card yet"));
      return mutateAsync({ ...variables, invalidateQueryKeys: keys() });
    },
    [mutateAsync, keys, row],
  );
}

/** Cells edit from role "edit". */
export function useCanEditRows(): boolean {
  return useEnvironmentPermission().hasMinPermission("edit");
}
