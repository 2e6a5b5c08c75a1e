// Vorn Connect's records, parsed once from the service's answers.
import { z } from "zod";

const Company = z
  .object({
    id: z.coerce.number().optional(),
    uuid: z.string().optional(),
    name: z.string().nullish().transform((name) => name ?? ""),
    photo: z.string().nullish().transform((photo) => photo ?? null),
    color: z.string().nullish().transform((color) => color ?? null),
  })
  .loose();

const Count = z.coerce.number().int().nonnegative().catch(0);

const Connection = z.object({
  uuid: z.string(),
  partner_enterprise: Company.nullish().transform((partner) => partner ?? null),
  shared_users_count: z.object({ by_us: Count, by_them: Count }).catch({ by_us: 0, by_them: 0 }),
});
export type EnterpriseConnection = z.infer<typeof Connection>;

const Invite = z.object({
  uuid: z.string(),
  recipient_email: z.string(),
  sent_by: z.object({ name: z.string().nullish().transform((name) => name ?? "") }).catch({ name: "" }),
  created_at: z.string(),
  expires_at: z.string(),
  status: z.string(),
});
export type EnterpriseConnectionInvite = z.infer<typeof Invite>;

/** The invitations still waiting on an answer, in the service's order. */
export const pendingInvites = (invites: readonly EnterpriseConnectionInvite[]) => invites.filter((invite) => invite.status === "pending");

const InviteInfo = z.object({
  sender_enterprise: Company,
  sent_by: z.object({ name: z.string().nullish().transform((name) => name ?? "") }).catch({ name: "" }),
  my_enterprises: z.array(Company.extend({ uuid: z.string() })).catch([]),
});
export type ConnectionInviteInfo = z.infer<typeof InviteInfo>;

const SharedUser = z.object({
  id: z.coerce.number(),
  user: z
    .object({ id: z.coerce.number(), name: z.string().nullish().transform((name) => name ?? ""), email: z.string().nullish().transform((email) => email ?? "") })
    .loose(),
  is_from_my_enterprise: z.boolean(),
});
export type ConnectionSharedUser = z.infer<typeof SharedUser>;

const Ids = z.array(z.coerce.number()).catch([]);
const ShareResult = z.object({ shared_user_ids: Ids, already_shared: Ids, invalid_user_ids: Ids });
export type ShareUsersResult = z.infer<typeof ShareResult>;

const ReceivedInvite = z
  .object({
    uuid: z.string(),
    enterprise: Company.nullish(),
    sender_enterprise: Company.nullish(),
    invited_by: z.object({ name: z.string().nullish() }).loose().nullish(),
    sent_by: z.object({ name: z.string().nullish() }).loose().nullish(),
  })
  .loose();
/** A received invitation as the company list carries it in `connection_invites`. */
export type ReceivedConnectionInvite = z.infer<typeof ReceivedInvite>;

/** What an answer to a change says: its optional text for the user and its `data`. */
export interface ChangeAnswer {
  message?: string;
  data?: unknown;
}

/** The entries of a list that parse; one broken entry does not hide the rest. */
function listOf<T>(schema: z.ZodType<T>, value: unknown): T[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry) => {
    const parsed = schema.safeParse(entry);
    return parsed.success ? [parsed.data] : [];
  });
}

const dataOf = (body: unknown) => (body as { data?: unknown } | null)?.data;

export const parseConnections = (body: unknown) => listOf(Connection, dataOf(body));
export const parseSentInvites = (body: unknown) => listOf(Invite, dataOf(body));
export const parseSharedUsers = (body: unknown) => listOf(SharedUser, dataOf(body));
/** The received invitations of one page of the company list (a list or a numbered page). */
export function parseReceivedInvites(value: unknown): ReceivedConnectionInvite[] {
  return listOf(ReceivedInvite, Array.isArray(value) ? value : dataOf(value));
}

export function parseInviteInfo(body: unknown): ConnectionInviteInfo | null {
  const parsed = InviteInfo.safeParse(dataOf(body));
  return parsed.success ? parsed.data : null;
}

export function parseShareResult(body: unknown): ShareUsersResult {
  const parsed = ShareResult.safeParse(dataOf(body));
  return parsed.success ? parsed.data : { shared_user_ids: [], already_shared: [], invalid_user_ids: [] };
}

export function parseChangeAnswer(body: unknown): ChangeAnswer {
  const record = (body ?? {}) as { message?: unknown; data?: unknown };
  return { message: typeof record.message === "string" && record.message ? record.message : undefined, data: record.data };
}

/** The new connection's uuid in an acceptance answer. */
export function acceptedConnectionUuid(answer: ChangeAnswer): string | undefined {
  const uuid = (answer.data as { connection_uuid?: unknown } | null | undefined)?.connection_uuid;
  return typeof uuid === "string" && uuid ? uuid : undefined;
}

/** The service's reason in a failed call's body: `error`, else `message`. */
export function failureReason(failure: unknown, fields: readonly ("error" | "message")[] = ["message"]): string | undefined {
  const body = (failure as { response?: { data?: unknown } } | null)?.response?.data as Record<string, unknown> | undefined;
  for (const field of fields) {
    const value = body?.[field];
    if (typeof value === "string" && value) return value;
  }
  return undefined;
}
