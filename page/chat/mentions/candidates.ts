import type { MentionableUser } from "../../editor";
import type { ChatDetail, ChatParticipant, ChatSummary } from "../api/chat-records";

/** Someone the "@" popup can offer: a person (by user id) or the whole chat ("all"). */
export interface MentionCandidate {
  id: number | "all";
  uuid: string;
  name: string;
  email: string;
  photo: string | null;
  icon: { color: string; letter: string };
  aliases?: readonly string[];
  status?: string | null;
  origin_enterprise?: { name?: string | null } | null;
}

/** What the mention field reports for each person named in it. */
export interface MentionEntry {
  type: "mention";
  value: string;
  user_id: number | "all";
  /** The instance id of the mention element. */
  id: string;
}

export const BROADCAST_ID = "all";
export const SUGGESTION_LIMIT = 8;

export const BROADCAST_CANDIDATE: MentionCandidate = {
  id: BROADCAST_ID,
  uuid: BROADCAST_ID,
  name: "Todos",
  email: "",
  photo: null,
  // The brand colour; kept here as data because the popup paints the badge from it.
  icon: { color: "rgb(90 24 128)", letter: "@" },
  aliases: ["all", "todos", "everyone"],
};

/** A company user as the members list gives it. */
export interface CompanyUser {
  id: number;
  name?: string | null;
  email?: string | null;
  photo?: string | null;
  profile_picture?: string | null;
  profile_photo_path?: string | null;
  color_icon_enterprise?: { color?: string | null; letter?: string | null } | null;
  origin_enterprise?: { name?: string | null } | null;
}

const firstLetter = (name: string) => name.trim().charAt(0).toUpperCase();

export function companyCandidate(user: CompanyUser): MentionCandidate {
  const name = user.name ?? "";
  return {
    id: user.id,
    uuid: "",
    name,
    email: user.email ?? "",
    photo: user.photo || user.profile_picture || user.profile_photo_path || null,
    icon: { color: user.color_icon_enterprise?.color ?? "", letter: user.color_icon_enterprise?.letter || firstLetter(name) },
    origin_enterprise: user.origin_enterprise ?? null,
  };
}

export function participantCandidate(participant: ChatParticipant): MentionCandidate | null {
  const user = participant.user;
  if (!user) return null;
  const origin = participant.origin_enterprise as { name?: string | null } | null | undefined;
  return {
    id: user.id,
    uuid: "",
    name: user.name,
    email: user.email ?? "",
    photo: user.photo ?? null,
    icon: { color: participant.color ?? "", letter: participant.letter || firstLetter(user.name) },
    status: user.status ?? null,
    origin_enterprise: origin ?? null,
  };
}

export function mentionableCandidate(user: MentionableUser): MentionCandidate {
  return { id: user.id, uuid: "", name: user.name, email: user.email, photo: user.photo ?? null, icon: { color: user.icon.color, letter: user.icon.letter || firstLetter(user.name) } };
}

export interface ChatCandidates {
  environmentId: number | null;
  usersOverride: MentionCandidate[] | undefined;
  strictUsersList: boolean;
}

type ChatShape = Pick<ChatSummary, "kind" | "environment_id"> & Partial<Pick<ChatDetail, "participants" | "settings">>;

/**
 * Who a chat's composer may mention: the company in directs and public
 * channels, the members elsewhere; "Todos" everywhere but in directs.
 */
export function chatCandidates(chat: ChatShape | null | undefined, companyUsers: readonly CompanyUser[], tabEnvironmentId: number | null): ChatCandidates {
  if (!chat) return { environmentId: tabEnvironmentId, usersOverride: undefined, strictUsersList: false };
  const direct = chat.kind === "direct";
  const visibility = chat.settings?.visibility;
  const environmentId = direct ? null : chat.kind === "environment" && chat.environment_id ? chat.environment_id : tabEnvironmentId;
  const strictUsersList = chat.kind === "channel" && visibility === "private";
  let usersOverride: MentionCandidate[] | undefined;
  if (direct) usersOverride = companyUsers.map(companyCandidate);
  else if (chat.kind === "channel" && visibility === "public") usersOverride = [BROADCAST_CANDIDATE, ...companyUsers.map(companyCandidate)];
  else if (chat.participants && chat.participants.length > 0)
    usersOverride = [BROADCAST_CANDIDATE, ...chat.participants.flatMap((participant) => participantCandidate(participant) ?? [])];
  return { environmentId, usersOverride, strictUsersList };
}

/** The field's list: the override alone when strict, else the environment's people plus the override's new ones, "Todos" first. */
export function fieldCandidates(mentionable: readonly MentionCandidate[], override: readonly MentionCandidate[] | undefined, strict: boolean): MentionCandidate[] {
  if (strict && override) return [...override];
  const list = [...mentionable];
  const seen = new Set(list.map((candidate) => String(candidate.id)));
  for (const candidate of override ?? []) {
    if (seen.has(String(candidate.id))) continue;
    seen.add(String(candidate.id));
    list.push(candidate);
  }
  const broadcast = list.findIndex((candidate) => candidate.id === BROADCAST_ID);
  if (broadcast > 0) list.unshift(...list.splice(broadcast, 1));
  return list;
}

export interface Suggestion {
  candidate: MentionCandidate;
  /** Offered although not a member of the chat ("Não está no canal"). */
  outside: boolean;
}

const names = (candidate: MentionCandidate) => [candidate.name, ...(candidate.aliases ?? [])].map((name) => name.toLowerCase());

/**
 * The popup's rows for a query: people not yet mentioned whose name or alias
 * contains it; "Todos" first, then prefix matches, then chat members; at most 8.
 */
export function suggestMentions(
  candidates: readonly MentionCandidate[],
  query: string,
  mentionedIds: ReadonlySet<string>,
  override: readonly MentionCandidate[] | undefined,
): Suggestion[] {
  const needle = query.toLowerCase();
  const inOverride = override ? new Set(override.map((candidate) => String(candidate.id))) : null;
  const rank = (candidate: MentionCandidate) => {
    const own = names(candidate);
    return [
      candidate.id === BROADCAST_ID ? 0 : 1,
      own.some((name) => name.startsWith(needle)) ? 0 : 1,
      inOverride && !inOverride.has(String(candidate.id)) ? 1 : 0,
    ];
  };
  return candidates
    .map((candidate, order) => ({ candidate, order }))
    .filter(({ candidate }) => !mentionedIds.has(String(candidate.id)) && names(candidate).some((name) => name.includes(needle)))
    .map((entry) => ({ ...entry, rank: rank(entry.candidate) }))
    .sort((a, b) => a.rank[0]! - b.rank[0]! || a.rank[1]! - b.rank[1]! || a.rank[2]! - b.rank[2]! || a.order - b.order)
    .slice(0, SUGGESTION_LIMIT)
    .map(({ candidate }) => ({ candidate, outside: !!inOverride && !inOverride.has(String(candidate.id)) }));
}

/** The query of an "@" ending the text before the caret: "@" then word characters (possibly none). */
export function mentionQueryAt(textBeforeCaret: string): { query: string; start: number } | null {
  const match = /@(\w*)$/.exec(textBeforeCaret);
  return match ? { query: match[1]!, start: match.index } : null;
}
