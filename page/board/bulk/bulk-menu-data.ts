// What the bar's people and label menus list, loaded only while each is open.
import { useQuery } from "@tanstack/react-query";
import { environmentTagsKey } from "../../cards";
import { getEnvironmentTags } from "../../environments";
import { useEnvironmentMembers } from "../header/environment-members";
import { personOf, tagOf, type Person, type Tag } from "./bulk-marks";

const MINUTE = 60_000;

export function useBulkMenuData(environmentId: number, open: { people: boolean; labels: boolean }) {
  const members = useEnvironmentMembers(environmentId || undefined, open.people);
  const labels = useQuery({
    queryKey: environmentTagsKey(environmentId),
    queryFn: () => getEnvironmentTags(environmentId),
    staleTime: MINUTE,
    refetchOnWindowFocus: false,
    enabled: open.labels && environmentId > 0,
  });
  return {
    members: (members.data ?? []).flatMap((m): Person[] => {
      const person = personOf(m);
      return person ? [{ ...person, photo: (m.profile_photo_path as string | null | undefined) ?? null }] : [];
    }),
    membersLoading: members.isLoading,
    labels: (labels.data ?? []).flatMap((l): Tag[] => {
      const tag = tagOf(l);
      return tag ? [tag] : [];
    }),
    labelsLoading: labels.isLoading,
  };
}
