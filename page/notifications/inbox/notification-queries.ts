import { cancelRefetches } from "../../core/query";
import { useInfiniteQuery, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { closeDeliveredForCard, closeDeliveredForCompany, closeDeliveredNotification } from "../alerts/delivery";
import { notificationKeys, notificationService } from "./notification-api";
import { cachedRecords, invalidateNotifications, markReadInCache, restoreCache } from "./notification-cache";
import { postReadSync } from "./read-sync";
import { isChatSide, type InboxStatus } from "./records";

export function useNotificationsPage(page: number, status: InboxStatus | undefined, companyUuid: string | undefined, enabled = true) {
  return useQuery({
    queryKey: notificationKeys.page(page, status, companyUuid),
    queryFn: () => notificationService.getAll(page, status, companyUuid),
    enabled,
  });
}

export function useNotificationsInfinite(status: InboxStatus | undefined, companyUuid: string | undefined, enabled = true) {
  return useInfiniteQuery({
    queryKey: notificationKeys.infinite(status, companyUuid),
    queryFn: ({ pageParam }) => notificationService.getAll(pageParam, status, companyUuid),
    initialPageParam: 1,
    getNextPageParam: (last) => (last.current_page < last.last_page ? last.current_page + 1 : undefined),
    enabled,
  });
}

/** Unread records of page 1 that the inbox shows. */
export function useUnreadNotificationsCount(companyUuid: string | undefined, enabled = true): number {
  const { data } = useNotificationsPage(1, undefined, companyUuid, enabled && companyUuid !== undefined);
  return data ? data.data.filter((n) => !isChatSide(n) && !n.verified).length : 0;
}

/** Marks one record read at once everywhere it is cached; put back when the service refuses. */
export function useVerifyNotification() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (id: number) => notificationService.verify(id),
    onMutate: async (id) => {
      const cardId = cachedRecords(queryClient).find((n) => n.id === id)?.card_id;
      const before = markReadInCache(queryClient, id);
      await cancelRefetches(queryClient, notificationKeys.all);
      return { before, cardId };
    },
    onSuccess: (_answer, id, context) => {
      postReadSync({ type: "verify", id });
      closeDeliveredNotification(id);
      if (context.cardId !== null && context.cardId !== undefined) closeDeliveredForCard(context.cardId);
    },
    onError: (_error, _id, context) => {
      if (context) restoreCache(queryClient, context.before);
    },
    onSettled: () => invalidateNotifications(queryClient),
  });
}

export function useVerifyAllNotifications() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (_companyId: number | string | undefined) => notificationService.verifyAll(),
    onMutate: async () => {
      const before = markReadInCache(queryClient, "all");
      await cancelRefetches(queryClient, notificationKeys.all);
      return { before };
    },
    onSuccess: (_answer, companyId) => {
      postReadSync({ type: "verify-all" });
      if (companyId !== undefined) closeDeliveredForCompany(companyId);
    },
    onError: (_error, _id, context) => {
      if (context) restoreCache(queryClient, context.before);
    },
    onSettled: () => invalidateNotifications(queryClient),
  });
}

function useInboxCall<V>(call: (value: V) => Promise<void>) {
  const queryClient = useQueryClient();
  return useMutation({ mutationFn: call, onSuccess: () => invalidateNotifications(queryClient) });
}

export const useArchiveNotification = () => useInboxCall((id: number) => notificationService.archive(id));
export const useUnarchiveNotification = () => useInboxCall((id: number) => notificationService.unarchive(id));
export const useArchiveAllNotifications = () => useInboxCall((_: void) => notificationService.archiveAll());
export const useUnarchiveAllNotifications = () => useInboxCall((_: void) => notificationService.unarchiveAll());
