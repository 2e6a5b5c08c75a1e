import { provideCompanyEventDelegates } from "../../companies";
import { queryClient } from "../../core/query";
import { scheduleTrashRefresh } from "./trash-refresh";

/** The company channel's deletions and restores refresh the trash once per burst. */
export function bindTrashRefresh(): void {
  provideCompanyEventDelegates({ trashChanged: (companyUuid) => scheduleTrashRefresh(queryClient, companyUuid) });
}
