import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

/** Joins class names; a later utility class overrides a conflicting earlier one. */
export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}

/**
 * A part's own classes, then its caller's, which win where they conflict.
 * Without the caller's, the part's own go as they are: tailwind-merge builds
 * its class tables at its first call (about 2 MB in the shell's web view), and
 * the sign-in page's parts take no classes from outside.
 */
export function withClasses(own: string, caller?: string): string {
  return caller ? cn(own, caller) : own;
}
