// Received connection invitations as the company list carries them and the
// company a card accepts for.
import { z } from "zod";

const Company = z
  .object({
    name: z.string().nullish().transform((name) => name ?? ""),
    photo: z.string().nullish().transform((photo) => photo ?? null),
    color: z.string().nullish().transform((color) => color ?? null),
  })
  .loose();
const Person = z.object({ name: z.string().nullish() }).loose();

const Invite = z
  .object({ uuid: z.string(), enterprise: Company.nullish(), sender_enterprise: Company.nullish(), invited_by: Person.nullish(), sent_by: Person.nullish() })
  .transform((raw) => {
    const company = raw.enterprise ?? raw.sender_enterprise ?? { name: "", photo: null, color: null };
    return { uuid: raw.uuid, company, inviter: raw.invited_by?.name || raw.sent_by?.name || "" };
  });
export type ConnectionInvite = z.infer<typeof Invite>;

export function parseConnectionInvite(raw: unknown): ConnectionInvite | null {
  const parsed = Invite.safeParse(raw);
  return parsed.success ? parsed.data : null;
}

export interface CardCompanyChoice<T> {
  /** Several active companies: a menu; one: its name; none: nothing. */
  mode: "menu" | "single" | "none";
  /** The company the accept button uses, if any. */
  company: T | undefined;
}

/** The company a card accepts for: the one picked for it, else the only active company. */
export function cardCompanyChoice<T extends { id: number }>(active: readonly T[], pickedId: number | undefined): CardCompanyChoice<T> {
  if (active.length === 0) return { mode: "none", company: undefined };
  if (active.length === 1) return { mode: "single", company: active[0] };
  return { mode: "menu", company: active.find((c) => c.id === pickedId) };
}
