/** A person of a connected company who may be added to chats. */
export interface PartnerPerson {
  id: number;
  name: string;
  email?: string | null;
  photo?: string | null;
  origin_enterprise?: { name?: string | null; photo?: string | null; color?: string | null } | null;
}

/**
 * What the company connections give the directories: the sent connection
 * invites (their status) and the people shared through connections, read by
 * `usePartners`; without connections both are empty.
 */
export interface PartnerInput {
  sentInvites: readonly { status?: string | null }[];
  sharedPeople: readonly PartnerPerson[];
}
