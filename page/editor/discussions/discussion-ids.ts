import { nanoid } from "nanoid";

/** Ids of new threads and comments: 21 URL-safe characters, made here. */
export const newDiscussionId = (): string => nanoid();
