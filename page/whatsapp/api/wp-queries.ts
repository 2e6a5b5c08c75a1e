import { cancelRefetches } from "../../core/query";
import { keepPreviousData, useInfiniteQuery, useMutation, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { cardWpStatusKey, threadKeys, whatsappKeys, type ThreadHints } from "./wp-keys";
import { normalizeWpContact, type WireRecord, type WpContactPage, type WpThreadPage } from "./wp-records";
import { nextLeadsPage, type WpLeadFilters } from "./wp-admin-records";
import { whatsappService, type TemplateFields } from "./wp-service";
import { mapContactRows, mapThreadMessage, rowHasId, type ContactData, type ThreadData } from "../live/thread-cache";
import type { CardWpStatus } from "../live/wp-events";

type Id = string | number;
const TEN_MINUTES = 10 * 60_000;

const hasId = (id: Id | null | undefined): id is Id => id !== undefined && id !== null && id !== "";

const threadNext = (page: WpThreadPage) =>
  page.data.has_more && page.data.next_cursor ? page.data.next_cursor : undefined;

export function useWhatsAppNumbers(enabled = true) {
  return useQuery({
    queryKey: whatsappKeys.numbers(),
    queryFn: () => whatsappService.getNumbers(),
    select: (answer) => answer.data,
    staleTime: TEN_MINUTES,
    enabled,
  });
}

/** Whether one of the company's numbers is tied to the environment. */
export function useEnvironmentHasWhatsApp(environmentId: Id | null | undefined): boolean {
  const numbers = useWhatsAppNumbers(hasId(environmentId));
  return hasId(environmentId) && (numbers.data ?? []).some((number) => String(number.environment_id) === String(environmentId));
}

export function useWpContacts(status = "open", search = "") {
  const trimmed = search.trim();
  return useInfiniteQuery({
    queryKey: whatsappKeys.paginatedContacts(status, trimmed),
    queryFn: async ({ pageParam }): Promise<WpContactPage> => {
      const page = await whatsappService.getListContacts(pageParam, 30, status, trimmed);
      return { ...page, data: page.data.map((row) => normalizeWpContact(row)) };
    },
    initialPageParam: 1,
    getNextPageParam: (page) => (page.meta.current_page < page.meta.last_page ? page.meta.current_page + 1 : undefined),
    placeholderData: keepPreviousData,
  });
}

export function useCardWpMessages(cardId: Id | null | undefined) {
  return useInfiniteQuery({
    queryKey: whatsappKeys.cardMessages(cardId ?? ""),
    queryFn: ({ pageParam }) => whatsappService.getCardWpMessages(cardId!, pageParam),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: threadNext,
    enabled: hasId(cardId),
  });
}

export function useWpContactMessages(environmentId: Id | null | undefined, contactId: Id | null | undefined) {
  return useInfiniteQuery({
    queryKey: whatsappKeys.contactMessages(environmentId ?? "", contactId ?? ""),
    queryFn: ({ pageParam }) => whatsappService.getListMessagesContacts(environmentId!, contactId!, pageParam),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: threadNext,
    enabled: hasId(environmentId) && hasId(contactId),
  });
}

interface MessageCall extends ThreadHints {
  numberId: Id;
  conversationId: Id;
  messageId: Id;
}

type Snapshot = Array<[readonly string[], ThreadData | undefined]>;

/** Stops running fetches of the named threads, keeps their pages and writes the change into them. */
async function writeOptimistically(client: QueryClient, hints: ThreadHints, id: Id, change: (message: WireRecord) => WireRecord) {
  const keys = threadKeys(hints);
  await Promise.all(keys.map((queryKey) => cancelRefetches(client, queryKey)));
  const snapshot: Snapshot = keys.map((key) => [key, client.getQueryData<ThreadData>(key)]);
  for (const key of keys) client.setQueryData<ThreadData>(key, (thread) => mapThreadMessage(thread, id, change));
  return snapshot;
}

function restore(client: QueryClient, snapshot: Snapshot | undefined) {
  for (const [key, data] of snapshot ?? []) {
    client.setQueryData(key, data);
    void client.invalidateQueries({ queryKey: key });
  }
}

export function useEditWpMessage() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (call: MessageCall & { payload: { content: string } }) =>
      whatsappService.editWpMessage(call.numberId, call.conversationId, call.messageId, call.payload.content),
    onMutate: (call) =>
      writeOptimistically(client, call, call.messageId, (message) => ({
        ...message,
        content: call.payload.content,
        edited_at: new Date().toISOString(),
      })),
    onSuccess: (answer, call) => {
      const content = answer.data?.content;
      if (content === undefined) return;
      const editedAt = answer.data?.edited_at;
      for (const key of threadKeys(call)) {
        client.setQueryData<ThreadData>(key, (thread) =>
          mapThreadMessage(thread, call.messageId, (message) => ({ ...message, content, ...(editedAt ? { edited_at: editedAt } : {}) })),
        );
      }
    },
    onError: (_error, _call, snapshot) => restore(client, snapshot),
  });
}

export function useReactToWpMessage() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (call: MessageCall & { payload: { reaction: string } }) =>
      whatsappService.reactToWpMessage(call.numberId, call.conversationId, call.messageId, call.payload.reaction),
    onMutate: (call) =>
      writeOptimistically(client, call, call.messageId, (message) => {
        const reactions = (message.reactions ?? {}) as Record<string, unknown>;
        const me = call.payload.reaction === "" ? null : { emoji: call.payload.reaction, timestamp: new Date().toISOString() };
        return { ...message, reactions: { ...reactions, me } };
      }),
    onError: (_error, _call, snapshot) => restore(client, snapshot),
  });
}

export function useMarkConversationRead() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (call: { numberId: Id; conversationId: Id; environmentId?: Id | null; contactId?: Id | null }) =>
      whatsappService.markConversationRead(call.numberId, call.conversationId),
    onSuccess: (_answer, call) => {
      if (hasId(call.contactId)) {
        client.setQueriesData<ContactData>({ queryKey: whatsappKeys.contactPages() }, (data) =>
          mapContactRows(data, rowHasId(call.contactId), (row) => ({ ...row, unread: 0, unreadcount: 0 })),
        );
      }
      void client.invalidateQueries({ queryKey: whatsappKeys.contacts(), refetchType: "none" });
      if (hasId(call.environmentId) && hasId(call.contactId)) {
        void client.invalidateQueries({ queryKey: whatsappKeys.contactMessages(call.environmentId, call.contactId) });
      }
    },
  });
}

const THIRTY_SECONDS = 30_000;

/** Hovering a row loads its first page, so opening it shows the thread at once. */
export function prefetchWpContactMessages(client: QueryClient, environmentId: Id | null | undefined, contactId: Id | null | undefined) {
  if (!hasId(environmentId) || !hasId(contactId)) return;
  void client.prefetchInfiniteQuery({
    queryKey: whatsappKeys.contactMessages(environmentId, contactId),
    queryFn: ({ pageParam }: { pageParam: string | undefined }) => whatsappService.getListMessagesContacts(environmentId, contactId, pageParam),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: threadNext,
    staleTime: THIRTY_SECONDS,
  });
}

export function useUpdateConversationStatus() {
  const client = useQueryClient();
  return useMutation({
    // Offline the change fails at once and is put back, rather than waiting unseen for the network.
    networkMode: "always",
    mutationFn: (call: { numberId: Id; conversationId: Id; status: "resolved" | "open" } & ThreadHints) =>
      whatsappService.updateConversationStatus(call.numberId, call.conversationId, call.status),
    onSuccess: (_answer, call) => {
      void client.invalidateQueries({ queryKey: whatsappKeys.contacts() });
      for (const queryKey of threadKeys(call)) void client.invalidateQueries({ queryKey });
    },
  });
}

export function useStandardMessages(numberId: Id | null | undefined, enabled = true) {
  return useQuery({
    queryKey: whatsappKeys.standardMessagesOf(numberId ?? ""),
    queryFn: () => whatsappService.getStandardMessages(numberId!),
    select: (answer) => answer.data,
    enabled: enabled && hasId(numberId),
  });
}

export function useAllStandardMessages(enabled = true) {
  return useQuery({
    queryKey: whatsappKeys.standardMessages(),
    queryFn: () => whatsappService.getListMessageDefault(),
    select: (answer) => answer.data,
    enabled,
  });
}

export function useScheduledWpMessages(numberId: Id | null | undefined, conversationId: Id | null | undefined) {
  return useQuery({
    queryKey: whatsappKeys.scheduledMessages(conversationId ?? ""),
    queryFn: () => whatsappService.getScheduledWpMessages(numberId!, conversationId!),
    select: (answer) => answer.data,
    enabled: hasId(numberId) && hasId(conversationId),
  });
}

/** Opening the card's tab shows its thread at once when the tab was hovered. */
export function prefetchCardWpMessages(client: QueryClient, cardId: Id | null | undefined) {
  if (!hasId(cardId)) return;
  void client.prefetchInfiniteQuery({
    queryKey: whatsappKeys.cardMessages(cardId),
    queryFn: ({ pageParam }: { pageParam: string | undefined }) => whatsappService.getCardWpMessages(cardId, pageParam),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: threadNext,
    staleTime: THIRTY_SECONDS,
  });
}

export function useStartWpConversation() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (call: { numberId: Id; cardId: Id; message: string; phone: string }) =>
      whatsappService.startConversation(call.numberId, { card_id: call.cardId, message: call.message, phone: call.phone }),
    onSuccess: (_answer, call) => {
      void client.invalidateQueries({ queryKey: whatsappKeys.cardMessages(call.cardId) });
      client.removeQueries({ queryKey: cardWpStatusKey(call.cardId) });
    },
  });
}

/** The card's WhatsApp status as the last push told it; never fetched. */
export function useCardWpStatus(cardId: Id | null | undefined) {
  return useQuery<CardWpStatus | null>({
    queryKey: cardWpStatusKey(cardId ?? ""),
    queryFn: () => null,
    enabled: false,
    staleTime: Infinity,
  }).data;
}

/** A number's leads, 30 a page, read in its environment; a new filter keeps the last result on screen while it loads. */
export function useWpLeads(numberId: Id | null | undefined, filters: WpLeadFilters, perPage = 30, environmentUuid?: string | null) {
  return useInfiniteQuery({
    queryKey: whatsappKeys.leads(numberId ?? "", filters, environmentUuid),
    queryFn: ({ pageParam }) => whatsappService.getWhatsappLeads(numberId!, filters, pageParam, perPage, environmentUuid),
    initialPageParam: 1,
    getNextPageParam: (_last, pages) => nextLeadsPage(pages),
    placeholderData: keepPreviousData,
    enabled: hasId(numberId),
  });
}

export function useWpReports(numberId: Id | null | undefined, days: number, environmentUuid?: string | null) {
  return useQuery({
    queryKey: whatsappKeys.reports(numberId ?? "", days, environmentUuid),
    queryFn: () => whatsappService.getReports(numberId!, days, environmentUuid),
    select: (answer) => answer.data,
    placeholderData: keepPreviousData,
    enabled: hasId(numberId),
  });
}

/** The template writes; each refreshes the number's templates and the composer's list of all of them. */
export function useTemplateMutations(numberId: Id) {
  const client = useQueryClient();
  const refresh = () => client.invalidateQueries({ queryKey: whatsappKeys.standardMessages() });
  return {
    create: useMutation({ mutationFn: (fields: TemplateFields) => whatsappService.createMessageDefault(numberId, fields), onSuccess: refresh }),
    update: useMutation({ mutationFn: ({ id, fields }: { id: Id; fields: TemplateFields }) => whatsappService.updateStandardMessage(numberId, id, fields), onSuccess: refresh }),
    remove: useMutation({ mutationFn: (id: Id) => whatsappService.deleteMessageDefault(numberId, id), onSuccess: refresh }),
  };
}
