// Hands the board's handling of columns put in the trash and restored to the
// company channel's owner, bound to the page's query cache.
import { provideCompanyEventDelegates } from "../../companies";
import { queryClient } from "../../core/query";
import { addRestoredColumn, removeColumnFromBoards } from "./column-events";

/** Hands the column handlers of the company channel to its owner; the app runs it once. */
export function bindColumnPushEvents(): void {
  provideCompanyEventDelegates({
    pipelineDeleted: (environmentId, pipelineId) => removeColumnFromBoards(queryClient, environmentId, pipelineId),
    pipelineRestored: (pipeline) => addRestoredColumn(queryClient, pipeline),
  });
}
