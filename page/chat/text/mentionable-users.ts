import { useQuery } from "@tanstack/react-query";
import { z } from "zod";
import { apiClient } from "../../core/api";

export const mentionableUserSchema = z.looseObject({
  id: z.coerce.number(),
  name: z.string(),
  email: z.string().default(""),
  photo: z.string().nullish(),
  icon: z.looseObject({ color: z.string().default("#6b7280"), letter: z.string().default("") }).default({ color: "#6b7280", letter: "" }),
});
export type MentionableUser = z.infer<typeof mentionableUserSchema>;

const EMPTY: MentionableUser[] = [];

export const mentionableUsersKey = (environmentId: string | number) => ["mentionable-users", String(environmentId)] as const;

/** The people who may be mentioned in an environment; empty while loading or after a failure. */
export function useMentionableUsers(environmentId: string | number | null | undefined): MentionableUser[] {
  const query = useQuery({
    queryKey: mentionableUsersKey(environmentId ?? ""),
    queryFn: async () => z.array(mentionableUserSchema).parse((await apiClient.get(`/environment/${environmentId}/mentionable-users`)).data),
    enabled: environmentId !== null && environmentId !== undefined && environmentId !== "",
    staleTime: 60_000,
  });
  return query.data ?? EMPTY;
}
