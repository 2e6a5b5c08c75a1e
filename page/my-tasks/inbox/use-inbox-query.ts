import { keepPreviousData, useInfiniteQuery } from "@tanstack/react-query";
import { fetchInbox, type InboxParams } from "./inbox-api";

type Request = Omit<InboxParams, "page">;

/** The inbox's pages; any change of company, filter, tag or sort is a new list. */
export function useInboxQuery(request: Request | null) {
  const { user_id, ...rest } = request ?? ({ user_id: 0 } as Request);
  return useInfiniteQuery({
    queryKey: ["inbox", user_id, ...Object.values(rest)],
    queryFn: ({ pageParam }) => fetchInbox({ ...(request as Request), page: pageParam }),
    initialPageParam: 1,
    getNextPageParam: (last) => last.nextPage ?? undefined,
    enabled: request !== null && user_id > 0,
    placeholderData: keepPreviousData,
    // a failed page is offered again from the list's end, not retried behind the user's back
    retry: false,
  });
}
