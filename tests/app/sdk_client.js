// A real third-party client of the lighting programs' protocol (the
// openrgb-sdk package from npm) against the program's server: it lists the
// devices, sets the keyboard to "Direct" and gives each of its LEDs a colour
// of its own, prints what it saw and sent as JSON lines, and disconnects
// when its standard input says so.
//
// node sdk_client.js PORT
const { Client } = require("openrgb-sdk")
const readline = require("readline")

function say(object) {
	process.stdout.write(JSON.stringify(object) + "\n")
}

async function main() {
	const port = Number(process.argv[2])
	const client = new Client("zentor end-to-end test", port, "127.0.0.1")
	await client.connect()
	const count = await client.getControllerCount()
	const devices = []
	for (let id = 0; id < count; id++) {
		devices.push(await client.getControllerData(id))
	}
	say({
		devices: devices.map((d) => ({
			name: d.name,
			type: d.type,
			modes: d.modes.map((m) => m.name),
			leds: d.leds.length,
		})),
	})
	const keyboard = devices.findIndex((d) => d.type === 5 || d.type === "keyboard")
	if (keyboard < 0) {
		say({ error: "no keyboard" })
		process.exit(1)
	}
	await client.updateMode(keyboard, "Direct")
	const colours = devices[keyboard].leds.map((_, k) => ({
		red: (k * 37 + 11) & 0xff,
		green: (255 - k) & 0xff,
		blue: (k * 7) & 0xff,
	}))
	await client.updateLeds(keyboard, colours)
	say({ sent: colours.map((c) => c.red | (c.green << 8) | (c.blue << 16)) })

	const input = readline.createInterface({ input: process.stdin })
	for await (const line of input) {
		if (line.trim() === "disconnect") {
			break
		}
	}
	await client.disconnect()
	say({ done: true })
	process.exit(0)
}

main().catch((error) => {
	say({ error: String(error && error.stack ? error.stack : error) })
	process.exit(1)
})
