// The query keys of Vorn Connect. None names the company: an answer is the
// one of the company in scope when it was fetched.
export const enterpriseConnectionKeys = {
  all: ["enterprise-connections"] as const,
  list: () => ["enterprise-connections", "list"] as const,
  invite: (uuid: string) => ["enterprise-connections", "invite", uuid] as const,
  received: () => ["enterprise-connections", "invites", "received"] as const,
  sent: () => ["enterprise-connections", "invites", "sent"] as const,
  sharedUsers: (connectionUuid: string) => ["enterprise-connections", connectionUuid, "users"] as const,
};
