import { settings } from "../config";

export type DeploymentTag = "prod" | "dev";

const LOOPBACK_HOSTS = new Set(["localhost", "127.0.0.1", "[::1]", "::1"]);

/** "dev" for loopback hosts and hosts whose first label ends in "-d", else "prod". */
export function deploymentTagFor(apiBaseUrl: string): DeploymentTag {
  let host: string;
  try {
    host = new URL(apiBaseUrl).hostname;
  } catch {
    host = apiBaseUrl;
  }
  if (LOOPBACK_HOSTS.has(host)) return "dev";
  const firstLabel = host.split(".", 1)[0] ?? "";
  return firstLabel.endsWith("-d") ? "dev" : "prod";
}

/** Builds the channel-name function for one deployment tag. */
export function makeChannelName(tag: DeploymentTag): (name: string) => string {
  const tagged = `${tag}.`;
  return (name: string) => {
    for (const prefix of ["private-", "presence-"]) {
      if (name.startsWith(prefix)) {
        const rest = name.slice(prefix.length);
        return rest.startsWith(tagged) ? name : prefix + tagged + rest;
      }
    }
    return name.startsWith(tagged) ? name : tagged + name;
  };
}

export const deploymentTag: DeploymentTag = deploymentTagFor(settings.apiBaseUrl);

/** Puts the deployment tag into a channel name (after `private-`/`presence-`, else in front). */
export const channelName = makeChannelName(deploymentTag);
