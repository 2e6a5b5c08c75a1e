import type { Db } from "../db/database.js";
import { environmentRoleFor } from "../auth/access.js";
import { environmentById } from "../models/boards.js";
import { membershipOf } from "../models/enterprises.js";
import { seesWpContact } from "../models/whatsapp-visibility.js";
import { chatById, chatMember } from "../models/chats.js";
import { conversationById } from "../models/whatsapp.js";
import { noteById } from "../models/notes.js";
import { mayAccessNote } from "../routes/note-support.js";
import { isSessionOf } from "../models/tokens.js";
import type { UserRow } from "../models/users.js";
import { companyOfChatFor } from "../models/partner-chats.js";

/**
 * Puts the deployment tag into a channel name the way the page does: after a
 * "private-" or "presence-" prefix, or in front of a name with neither; a name
 * that already carries the tag stays as it is.
 */
export function tagChannel(tag: string, name: string): string {
  const t = `${tag}.`;
  for (const prefix of ["private-", "presence-"]) {
    if (name.startsWith(prefix)) {
      const rest = name.slice(prefix.length);
      return rest.startsWith(t) ? name : prefix + t + rest;
    }
  }
  return name.startsWith(t) ? name : t + name;
}

/** Channel names of this service, already tagged. */
export function channelNames(tag: string) {
  return {
    user: (userId: number) => tagChannel(tag, `private-user.${userId}`),
    session: (userId: number, sessionId: number) => tagChannel(tag, `private-user.${userId}.session.${sessionId}`),
    enterprise: (enterpriseId: number) => tagChannel(tag, `private-enterprise.${enterpriseId}`),
    enterpriseUser: (enterpriseId: number, userId: number) =>
      tagChannel(tag, `private-enterprise.${enterpriseId}.user.${userId}`),
    environment: (enterpriseId: number, environmentId: number) =>
      tagChannel(tag, `private-enterprise.${enterpriseId}.environment.${environmentId}`),
    wpConversation: (enterpriseId: number, conversationId: number) =>
      tagChannel(tag, `private-enterprise.${enterpriseId}.wp.${conversationId}`),
  };
}

/**
 * Who may subscribe to which private or presence channel. `pattern` is matched
 * against the name without its prefix and tag ("enterprise.7.user.3");
 * `allow` decides for the signed-in user with the same checks as the HTTP
 * routes of that data. `clientEvents` marks the channels on which the pages
 * talk to each other directly (client-… events); the others refuse them.
 * Further subsystems add their rules (chats, notes ...) to this list.
 */
export interface ChannelRule {
  kind: "private" | "presence";
  pattern: RegExp;
  allow(db: Db, user: UserRow, match: RegExpMatchArray): boolean;
  clientEvents?: boolean;
}

const memberOf = (db: Db, user: UserRow, enterpriseId: string | undefined) =>
  membershipOf(db, Number(enterpriseId), user.id) !== undefined;

/** The environment of the company as the user may see it on its board. */
const seesEnvironment = (db: Db, user: UserRow, enterpriseId: string | undefined, environmentId: string | undefined) => {
  const env = environmentById(db, Number(environmentId));
  return env !== undefined && env.enterprise_id === Number(enterpriseId) && environmentRoleFor(db, env, user.id) !== null;
};

/** A chat's channel: its members, while they are in the chat's company (and board, for an environment's chat). */
const seesChat = (db: Db, user: UserRow, chatId: string | undefined) => {
  const chat = chatById(db, Number(chatId));
  if (!chat || !chatMember(db, chat.id, user.id) || !memberOf(db, user, String(companyOfChatFor(db, chat, user.id)))) return false;
  if (chat.environment_id === null) return true;
  const env = environmentById(db, chat.environment_id);
  return env !== undefined && environmentRoleFor(db, env, user.id) !== null;
};

/** A note's viewers: as GET /note/{id}, a member of the note's own company who owns it or with whom it is shared. */
const seesNote = (db: Db, user: UserRow, enterpriseId: string | undefined, noteId: string | undefined) => {
  const note = noteById(db, Number(noteId));
  return (
    note !== undefined &&
    note.enterprise_id === Number(enterpriseId) &&
    memberOf(db, user, enterpriseId) &&
    mayAccessNote(db, note, user.id)
  );
};

export const channelRules: ChannelRule[] = [
  { kind: "private", pattern: /^user\.(\d+)$/, allow: (_db, user, m) => Number(m[1]) === user.id },
  {
    kind: "private",
    pattern: /^user\.(\d+)\.session\.(\d+)$/,
    allow: (db, user, m) => Number(m[1]) === user.id && isSessionOf(db, Number(m[2]), user.id),
  },
  { kind: "private", pattern: /^enterprise\.(\d+)$/, allow: (db, user, m) => memberOf(db, user, m[1]) },
  {
    kind: "private",
    pattern: /^enterprise\.(\d+)\.user\.(\d+)$/,
    allow: (db, user, m) => Number(m[2]) === user.id && memberOf(db, user, m[1]),
  },
  {
    kind: "private",
    pattern: /^enterprise\.(\d+)\.environment\.(\d+)$/,
    allow: (db, user, m) => seesEnvironment(db, user, m[1], m[2]),
  },
  {
    kind: "private",
    pattern: /^enterprise\.(\d+)\.wp\.(\d+)$/,
    allow: (db, user, m) => {
      const conversation = conversationById(db, Number(m[2]));
      return (
        conversation !== undefined &&
        conversation.enterprise_id === Number(m[1]) &&
        seesEnvironment(db, user, m[1], String(conversation.environment_id)) &&
        seesWpContact(db, conversation, user.id)
      );
    },
  },
  { kind: "presence", pattern: /^enterprise\.(\d+)\.note\.(\d+)$/, allow: (db, user, m) => seesNote(db, user, m[1], m[2]) },
  { kind: "private", pattern: /^chat\.(\d+)$/, allow: (db, user, m) => seesChat(db, user, m[1]) },
];

/** The rule a tagged channel name falls under, with its match. */
function ruleOf(tag: string, channel: string): { rule: ChannelRule; match: RegExpMatchArray } | undefined {
  const kind = channel.startsWith("private-") ? "private" : channel.startsWith("presence-") ? "presence" : undefined;
  if (!kind) return undefined;
  const rest = channel.slice(kind.length + 1);
  if (!rest.startsWith(`${tag}.`)) return undefined;
  const bare = rest.slice(tag.length + 1);
  for (const rule of channelRules) {
    if (rule.kind !== kind) continue;
    const match = bare.match(rule.pattern);
    if (match) return { rule, match };
  }
  return undefined;
}

/** Whether the pages may send client events on a channel. */
export function acceptsClientEvents(tag: string, channel: string): boolean {
  return ruleOf(tag, channel)?.rule.clientEvents === true;
}

export type ChannelDecision = { allowed: false } | { allowed: true; presence: boolean };

/** Whether the user may subscribe to a tagged private or presence channel. */
export function authoriseChannel(db: Db, tag: string, user: UserRow, channel: string): ChannelDecision {
  const found = ruleOf(tag, channel);
  if (!found || !found.rule.allow(db, user, found.match)) return { allowed: false };
  return { allowed: true, presence: found.rule.kind === "presence" };
}
