import type { ChatList, ChatSummary } from "../api/chat-records";
import type { PartnerPerson } from "../people/partner-input";

export type DirectoryVariant = "people" | "environments" | "channels" | "connections";
export const DIRECTORY_VARIANTS: readonly DirectoryVariant[] = ["people", "environments", "channels", "connections"];

export const isDirectoryVariant = (value: string | undefined): value is DirectoryVariant => DIRECTORY_VARIANTS.includes(value as DirectoryVariant);

/** A chat shared with a connected company. */
export const isConnectionChat = (chat: Pick<ChatSummary, "is_shared" | "enterprises">) => chat.is_shared === true && (chat.enterprises?.length ?? 0) > 0;

export function matchesVariant(chat: ChatSummary, variant: DirectoryVariant): boolean {
  switch (variant) {
    case "people":
      return chat.kind === "direct";
    case "environments":
      return chat.kind === "environment";
    case "channels":
      return (chat.kind === "channel" || chat.kind === "enterprise") && !isConnectionChat(chat);
    case "connections":
      return isConnectionChat(chat);
  }
}

const collator = new Intl.Collator("pt-BR", { sensitivity: "base" });
export const byName = (a: Pick<ChatSummary, "name">, b: Pick<ChatSummary, "name">) => collator.compare(a.name ?? "", b.name ?? "");

/** The favourites in either form: the list, or the lists of the object. */
export function favoritesOf(lists: Pick<ChatList, "favorites">): ChatSummary[] {
  const favorites = lists.favorites;
  if (Array.isArray(favorites)) return favorites;
  return [...favorites.directs, ...favorites.environments, ...favorites.channel, ...(favorites.connections ?? [])];
}

/** Entries merged by id in the order given, a later one over the earlier; entries without an id are skipped. */
export function mergeById(sources: readonly (readonly ChatSummary[])[]): ChatSummary[] {
  const merged = new Map<string, ChatSummary>();
  for (const source of sources) {
    for (const entry of source) {
      if (entry.id === undefined || entry.id === null || entry.id === "") continue;
      const id = String(entry.id);
      merged.set(id, { ...merged.get(id), ...entry, id });
    }
  }
  return [...merged.values()];
}

const listsOf = (lists: ChatList | undefined) => (lists ? [lists.directs, lists.environments, lists.channel, lists.connections] : []);

/**
 * The directory page's items of a variant: the directory favourites (marked
 * so), the directory lists, then the chats map, merged; favourites first, then
 * by name.
 */
export function directoryItems(lists: ChatList | undefined, chats: Readonly<Record<string, ChatSummary>>, variant: DirectoryVariant): ChatSummary[] {
  const favorites = lists ? favoritesOf(lists).map((chat) => ({ ...chat, is_favorite: true })) : [];
  return mergeById([favorites, ...listsOf(lists), Object.values(chats)])
    .filter((chat) => matchesVariant(chat, variant))
    .sort((a, b) => Number(!!b.is_favorite) - Number(!!a.is_favorite) || byName(a, b));
}

/** The chats of a variant that the directory holds and the sidebar does not: the hidden ones. */
export function hiddenItems(lists: ChatList | undefined, chats: Readonly<Record<string, ChatSummary>>, variant: DirectoryVariant): ChatSummary[] {
  // Favourites are read in both forms, so a hidden favourite can come back too.
  return mergeById([lists ? favoritesOf(lists) : [], ...listsOf(lists)])
    .filter((chat) => matchesVariant(chat, variant) && !chats[chat.id])
    .sort(byName);
}

/**
 * People of the user's company first; partner companies' people after, under
 * their own heading: the external direct chats, a direct chat with someone
 * shared through a connection, and the shared people not talked to yet.
 */
export function peopleGroups(items: readonly ChatSummary[], shared: readonly PartnerPerson[] = []): { company: ChatSummary[]; partners: ChatSummary[]; partnerPeople: PartnerPerson[] } {
  const sharedIds = new Set(shared.map((person) => person.id));
  const isPartner = (chat: ChatSummary) => !!chat.is_external || (chat.contact_user_id !== undefined && sharedIds.has(chat.contact_user_id));
  const partners = items.filter(isPartner);
  const talkedTo = new Set(partners.map((chat) => chat.contact_user_id));
  return { company: items.filter((chat) => !isPartner(chat)), partners, partnerPeople: shared.filter((person) => !talkedTo.has(person.id)).sort(byName) };
}

/** How many sent connection invites still wait for an answer. */
export const pendingInviteCount = (invites: readonly { status?: string | null }[]) => invites.filter((invite) => invite.status === "pending").length;
