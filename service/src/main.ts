import { parseSettings, SettingsError } from "./config.js";
import { startServer } from "./server.js";

async function main(): Promise<void> {
  let settings;
  try {
    settings = parseSettings(process.argv.slice(2), process.env);
  } catch (error) {
    if (error instanceof SettingsError) {
      console.error(error.message);
      process.exit(2);
    }
    throw error;
  }
  const server = await startServer(settings);
  // One plain line the end-to-end harness waits for.
  console.log(`vorn-service listening on ${server.url}${settings.testMode ? " (test mode)" : ""}`);
  // after the service's own line, which harnesses read first
  console.log(`vorn-forms listening on ${server.formsUrl}`);
  const stop = () => {
    server.close().then(
      () => process.exit(0),
      () => process.exit(1),
    );
  };
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
}

main().catch((error: unknown) => {
  console.error(error);
  process.exit(1);
});
