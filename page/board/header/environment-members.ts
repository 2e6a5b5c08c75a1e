// The environment's people for the header's avatars: the same query the
// responsible picker fills, so both share one cached list.
import { useQuery } from "@tanstack/react-query";
import { environmentMembersKey, getEnvironmentMembers, type PickerMember } from "../../cards";

export function useEnvironmentMembers(environmentId: number | undefined, enabled = true) {
  return useQuery({
    queryKey: environmentMembersKey(environmentId),
    queryFn: () => getEnvironmentMembers(environmentId!),
    enabled: enabled && environmentId !== undefined,
    staleTime: 2 * 60 * 1000,
    refetchOnWindowFocus: false,
  });
}

/** The people the header draws: the first three, and how many others (at most 99). */
export function memberAvatars(people: readonly PickerMember[]) {
  const others = people.slice(3);
  return { shown: people.slice(0, 3), othersCount: Math.min(others.length, 99), others };
}

/** A person's name, else e-mail, else the fallback. */
export function memberName(person: PickerMember, fallback: string): string {
  return person.name?.trim() || person.email?.trim() || fallback;
}
