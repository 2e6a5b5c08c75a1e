import { useMutation } from "@tanstack/react-query";
import { cardStore } from "../page-cards";
import { createDueDateWrite, type DueDateVariables } from "./due-date-write";

export const pageDueDateWrite = createDueDateWrite({ writes: cardStore.writes, caches: cardStore.caches });

/** The due-date write as a mutation; it runs offline too, since the outbox keeps it. */
export function useUpdateDueDateMutation() {
  return useMutation({ networkMode: "always", mutationFn: (v: DueDateVariables) => pageDueDateWrite.write(v) });
}
