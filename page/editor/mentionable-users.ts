import { useQuery } from "@tanstack/react-query";
import { z } from "zod";
import { apiClient } from "../core/api";

const MentionableUserSchema = z.object({
  id: z.number(),
  name: z.string(),
  email: z.string().catch(""),
  photo: z.string().nullish().transform((photo) => photo || undefined),
  icon: z.object({ color: z.string(), letter: z.string() }).catch({ color: "", letter: "" }),
});

/** One person who can be mentioned in an environment. */
export type MentionableUser = z.infer<typeof MentionableUserSchema>;

// One malformed entry drops that person, not the whole list.
const MentionableUsersSchema = z.array(z.unknown()).transform((entries) =>
  entries.flatMap((entry) => {
    const parsed = MentionableUserSchema.safeParse(entry);
    return parsed.success ? [parsed.data] : [];
  }),
);

const NO_USERS: MentionableUser[] = [];

export const mentionableUsersKey = (environmentId: number | string) => ["mentionable-users", String(environmentId)] as const;

/** GET /environment/{id}/mentionable-users. */
export async function getMentionableUsers(environmentId: number | string): Promise<MentionableUser[]> {
  const answer = await apiClient.get(`/environment/${encodeURIComponent(String(environmentId))}/mentionable-users`);
  return MentionableUsersSchema.parse(answer.data);
}

/** The environment's mentionable people; an empty list while loading, on failure, or without an environment. */
export function useMentionableUsers(environmentId: number | string | null | undefined): MentionableUser[] {
  const enabled = environmentId !== null && environmentId !== undefined && environmentId !== "";
  const query = useQuery({
    queryKey: mentionableUsersKey(environmentId ?? ""),
    queryFn: () => getMentionableUsers(environmentId!),
    enabled,
    staleTime: 60_000,
  });
  return query.data ?? NO_USERS;
}
