import type { Db } from "../db/database.js";
import { membershipOf } from "../models/enterprises.js";
import type { UserRow } from "../models/users.js";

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
  };
}

/**
 * Who may subscribe to which private or presence channel. `pattern` is matched
 * against the name without its prefix and tag ("enterprise.7.user.3");
 * `allow` decides for the signed-in user. Further subsystems add their rules
 * (chats, notes ...) to this list.
 */
export interface ChannelRule {
  kind: "private" | "presence";
  pattern: RegExp;
  allow(db: Db, user: UserRow, match: RegExpMatchArray): boolean;
}

const memberOf = (db: Db, user: UserRow, enterpriseId: string | undefined) =>
  membershipOf(db, Number(enterpriseId), user.id) !== undefined;

export const channelRules: ChannelRule[] = [
  { kind: "private", pattern: /^user\.(\d+)$/, allow: (_db, user, m) => Number(m[1]) === user.id },
  {
    kind: "private",
    pattern: /^user\.(\d+)\.session\.(\d+)$/,
    allow: (db, user, m) =>
      Number(m[1]) === user.id &&
      db.prepare("SELECT 1 FROM user_sessions WHERE id = ? AND user_id = ?").get(Number(m[2]), user.id) !== undefined,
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
    allow: (db, user, m) =>
      memberOf(db, user, m[1]) &&
      db
        .prepare("SELECT 1 FROM environments WHERE id = ? AND enterprise_id = ? AND deleted_at IS NULL")
        .get(Number(m[2]), Number(m[1])) !== undefined,
  },
  { kind: "private", pattern: /^enterprise\.(\d+)\.wp\.(\d+)$/, allow: (db, user, m) => memberOf(db, user, m[1]) },
  { kind: "presence", pattern: /^enterprise\.(\d+)\.note\.(\d+)$/, allow: (db, user, m) => memberOf(db, user, m[1]) },
];

export type ChannelDecision = { allowed: false } | { allowed: true; presence: boolean };

/** Whether the user may subscribe to a tagged private or presence channel. */
export function authoriseChannel(db: Db, tag: string, user: UserRow, channel: string): ChannelDecision {
  const kind = channel.startsWith("private-") ? "private" : channel.startsWith("presence-") ? "presence" : undefined;
  if (!kind) return { allowed: false };
  const rest = channel.slice(kind.length + 1);
  if (!rest.startsWith(`${tag}.`)) return { allowed: false };
  const bare = rest.slice(tag.length + 1);
  for (const rule of channelRules) {
    if (rule.kind !== kind) continue;
    const match = bare.match(rule.pattern);
    if (match && rule.allow(db, user, match)) return { allowed: true, presence: kind === "presence" };
  }
  return { allowed: false };
}
